#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/FreshProcess.h"

namespace hl::test {

// Why the shared surface could not be made, if it could not.
inline std::string& OffscreenSurfaceError() {
    static std::string e;
    return e;
}

// The test process's one offscreen GLES 3 surface with the UI drawn on it; null if none can be made.
inline OffscreenSurface* SharedOffscreenSurface() {
    static std::unique_ptr<OffscreenSurface> s = [] {
        auto made = OffscreenSurface::Create(160, 240, &OffscreenSurfaceError());
        if (made) UiRenderer::Attach(made->renderer());
        return made;
    }();
    return s.get();
}

// Renders the World offscreen and reads pixels back, each case from a fresh launch.
// The GLES context is made once per test process; if it cannot be made the test fails
// (CI has Mesa).
class OffscreenTest : public FreshProcess {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;

    void SetUp() override {
        FreshProcess::SetUp();
        ASSERT_NE(surface(), nullptr) << "no offscreen GLES 3 context: " << error();
        surface()->Resize(kWidth, kHeight);
        surface()->renderer().features = Renderer::Features{};  // a test that switches paths leaves them as found
    }

    static OffscreenSurface* surface() { return SharedOffscreenSurface(); }
    static std::string& error() { return OffscreenSurfaceError(); }

    // Renders a frame and keeps its pixels.
    void Render() {
        surface()->Render();
        pixels_ = surface()->ReadPixels();
        width_ = surface()->width();
    }
    // Pixel (x, y) of the last frame, origin bottom-left, as 0..255 RGBA.
    glm::ivec4 Pixel(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        return glm::ivec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
    }
    glm::ivec4 Pixel(glm::vec2 p) const { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    const Renderer::Stats& stats() { return surface()->renderer().lastFrameStats(); }
    // The pixels `part` covers in a frame drawn now: those that change (beyond `tolerance`) when it is hidden.
    std::vector<bool> Covers(GameObject& part, int tolerance = 24);
    // What `figure` covers with its soft shadow blobs off (a shadow may go under what a test checks);
    // `blobs`, if given, tells how many it turned off.
    std::vector<bool> CoversWithoutShadow(GameObject& figure, size_t* blobs = nullptr);
    // Of the pixels `over` covers, how many it shows and how many of those lie on `under`.
    struct Overlap {
        int shown = 0;
        int onUnder = 0;
    };
    static Overlap OverlapOf(const std::vector<bool>& over, const std::vector<bool>& under);

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
};

// Whether two colours agree within `tolerance` per channel (rgb only).
inline bool Near(const glm::ivec4& a, const glm::ivec3& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::vector<bool> OffscreenTest::Covers(GameObject& part, int tolerance) {
    Render();
    const std::vector<uint8_t> with = pixels();
    part.SetActive(false);
    Render();
    part.SetActive(true);
    std::vector<bool> out(with.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = !Near(glm::ivec4(with[4 * i], with[4 * i + 1], with[4 * i + 2], 255),
                       glm::ivec3(pixels()[4 * i], pixels()[4 * i + 1], pixels()[4 * i + 2]), tolerance);
    return out;
}

inline std::vector<bool> OffscreenTest::CoversWithoutShadow(GameObject& figure, size_t* blobs) {
    std::vector<MeshRenderer*> casting;
    for (MeshRenderer* part : figure.GetComponentsInChildren<MeshRenderer>())
        if (part->castShadowBlob) casting.push_back(part);
    for (MeshRenderer* part : casting) part->castShadowBlob = false;
    std::vector<bool> covered = Covers(figure);
    for (MeshRenderer* part : casting) part->castShadowBlob = true;
    if (blobs) *blobs = casting.size();
    return covered;
}

inline OffscreenTest::Overlap OffscreenTest::OverlapOf(const std::vector<bool>& over, const std::vector<bool>& under) {
    Overlap o;
    for (size_t i = 0; i < over.size(); ++i) {
        o.shown += over[i] ? 1 : 0;
        o.onUnder += over[i] && i < under.size() && under[i] ? 1 : 0;
    }
    return o;
}

inline std::string Str(const glm::ivec4& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace hl::test
