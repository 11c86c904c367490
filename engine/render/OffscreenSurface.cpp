/*
 * Draws frames without a visible window by pairing a tiny offscreen context with a render target
 * of the wanted size. Create makes the context first, because the renderer builds GL objects in
 * its constructor, and then Resize makes the target. Rendering, reading and resizing make the
 * context current before they touch GL.
 */
#include "engine/render/OffscreenSurface.h"

#include <stdexcept>

#include "engine/render/Screen.h"

namespace hl {

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height, std::string* error) {
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    GraphicsContext::Options options;
    options.offscreen = true;
    options.width = 16;  // the window only carries the context; frames go to the render target
    options.height = 16;
    s->context_ = GraphicsContext::Create(options, error);
    if (!s->context_) return nullptr;
    try {
        s->renderer_ = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    s->Resize(width, height);
    return s;
}

OffscreenSurface::~OffscreenSurface() {
    context_->MakeCurrent();
    // Both own GL objects, so they go while the context made current above still exists.
    frame_.reset();
    renderer_.reset();
}

void OffscreenSurface::Resize(int width, int height) {
    context_->MakeCurrent();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The old target is freed before its successor is made, so two frame-sized images never exist
    // together.
    frame_.reset();
    frame_ = std::make_unique<RenderTarget>(width_, height_, 24);
    frame_->EnsureCreated();
    Screen::SetSize(width_, height_);
}

void OffscreenSurface::Render() {
    context_->MakeCurrent();
    Screen::SetSize(width_, height_);
    renderer_->RenderFrame(frame_->framebuffer(), width_, height_);
}

std::vector<uint8_t> OffscreenSurface::ReadPixels() const {
    context_->MakeCurrent();
    return Renderer::ReadPixels(frame_->framebuffer(), width_, height_);
}

}  // namespace hl
