#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace hl {

// Headless drawing: an offscreen GLES context, a renderer, and a frame-sized
// render target standing in for the screen. Render() draws the World as it is;
// the caller keeps Screen at the surface's size.
class OffscreenSurface {
public:
    // Null with `error` naming what is missing if no GLES 3 context can be made.
    static std::unique_ptr<OffscreenSurface> Create(int width, int height, std::string* error);
    ~OffscreenSurface();

    int width() const { return width_; }
    int height() const { return height_; }
    Renderer& renderer() { return *renderer_; }
    // Resizes the frame (and Screen).
    void Resize(int width, int height);
    // Sets Screen to the surface size and draws one frame.
    void Render();
    // The last frame's RGBA pixels, rows from the bottom.
    std::vector<uint8_t> ReadPixels() const;

private:
    OffscreenSurface() = default;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> frame_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace hl
