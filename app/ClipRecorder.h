#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hl {
class Renderer;
}

namespace hl::app {

// --clip DIR: a clip of play as window screenshots, one every `every` seconds of
// unscaled time, DIR/frame-0001.png and on, with DIR/clip.json listing each frame:
//   {"file", "time", "scene", "followers", "designerPixels", "designerSeen"}
// In the run stage her pixels are those that change when her renderers are switched
// off: `designerPixels` counted with the followers (hired models walking after her)
// hidden, `designerSeen` with them drawn, so seen/pixels is how much of her the
// followers leave in view. The frame shown in the window is the normal one.
class ClipRecorder {
public:
    ClipRecorder(std::filesystem::path dir, double every) : dir_(std::move(dir)), every_(every) {}

    // Called after a frame is drawn and before it is shown; takes it if one is due.
    // False with `error` when a file cannot be written (the clip stops).
    bool AfterRender(Renderer& renderer, glm::ivec2 size, std::string* error);
    // Writes clip.json; false with `error` if it cannot.
    bool Finish(std::string* error) const;

private:
    struct Frame {
        std::string file;
        double time = 0.0;
        int scene = 0;
        int followers = 0;
        int designerPixels = 0;
        int designerSeen = 0;
    };
    void MeasureDesigner(Renderer& renderer, glm::ivec2 size, const std::vector<uint8_t>& shown, Frame& frame) const;

    std::filesystem::path dir_;
    double every_;
    double next_ = every_;  // the first frame is one interval in, past the boot scene
    bool failed_ = false;
    std::vector<Frame> frames_;
};

}  // namespace hl::app
