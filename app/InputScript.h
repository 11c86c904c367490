#pragma once
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hl::app {

// A recorded finger for headless runs: JSON lines such as
//   {"t":1.2,"down":[x,y]}  {"t":1.3,"move":[x,y]}  {"t":1.5,"up":true}  {"t":2,"click":"PlayButton"}
// t is unscaled seconds since the start, in order; x, y are pixels of the screen with y down.
// A click presses at the named control's centre and releases on the next frame.
class InputScript {
public:
    InputScript() = default;  // an empty script

    // Reads a script file; throws UsageError naming the file (and line) if it is unreadable or wrong.
    static InputScript Load(const std::filesystem::path& file, glm::vec2 screenSize);
    // Reads script lines from `in`; `source` names them in error messages.
    static InputScript Parse(std::istream& in, const std::string& source, glm::vec2 screenSize);

    // Feeds engine Input with every line due at `now` (unscaled seconds); call before each frame.
    // A click holds the rest back to the next frame. Throws UsageError naming the line if a
    // click's control is not on screen.
    void FeedDue(double now);
    bool finished() const { return next_ == lines_.size() && !releasePending_; }
    size_t size() const { return lines_.size(); }

    enum class Kind { Down, Move, Up, Click };
    struct Line {
        double t = 0;
        Kind kind = Kind::Up;
        glm::vec2 position{0.0f};  // Input's pixels, origin bottom-left
        std::string target;        // click: the control's object name
        int number = 0;            // line number in the file, from 1
    };
    const std::vector<Line>& lines() const { return lines_; }

private:
    // Returns true if the line was a click, which ends this frame's feeding.
    bool Apply(const Line& line);

    std::vector<Line> lines_;
    std::string source_;
    size_t next_ = 0;
    bool releasePending_ = false;
};

}  // namespace hl::app
