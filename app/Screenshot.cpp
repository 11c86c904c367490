/*
 * Draws the World offscreen and writes the picture as a PNG, either at once or when a headless run
 * reaches a requested time. HeadlessScreenshot makes its surface up front, so a missing context is
 * reported before the run starts, and AfterFrame then waits for the time. Both ways attach the UI
 * renderer to the surface's renderer before drawing, and both end in WritePng.
 */
#include "app/Screenshot.h"

#include <cerrno>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UiRenderer.h"

namespace hl {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // The cast widens the product before it can overflow an int; 1080 by 1920 needs 8294400 bytes.
    if (rgba.size() < static_cast<size_t>(width) * height * 4) {
        if (error) *error = "screenshot " + path + ": no pixels to write";
        return false;
    }
    // GL rows run from the bottom; PNG rows from the top.
    const int stride = width * 4;
    // Writing starts at the last row and steps back by a negative stride, which flips the picture
    // without a copy. At 1080 by 1920 the stride is 4320 and this offset is 1919 * 4320 = 8290080.
    const uint8_t* lastRow = rgba.data() + static_cast<size_t>(height - 1) * stride;
    // Cleared so that an older failure's errno does not end up in the message.
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride) == 0) {
        if (error) *error = "could not write screenshot " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

std::unique_ptr<HeadlessScreenshot> HeadlessScreenshot::Create(const Request& request, std::string* error) {
    std::unique_ptr<HeadlessScreenshot> shot(new HeadlessScreenshot());
    shot->request_ = request;
    shot->surface_ = OffscreenSurface::Create(request.width, request.height, error);
    if (!shot->surface_) return nullptr;
    UiRenderer::Attach(shot->surface_->renderer());
    return shot;
}

bool HeadlessScreenshot::AfterFrame(std::string* error) {
    // True here means no error, not that a picture was taken; taken() tells that.
    if (taken_ || Time::unscaledTimeAsDouble() + Time::kEpsilon < request_.at) return true;
    // Set before the write, so a failed write is not tried again on later frames.
    taken_ = true;
    surface_->Render();
    return WritePng(request_.path, surface_->width(), surface_->height(), surface_->ReadPixels(), error);
}

bool TakeHeadlessScreenshot(const std::string& path, int width, int height, std::string* error) {
    auto surface = OffscreenSurface::Create(width, height, error);
    if (!surface) return false;
    UiRenderer::Attach(surface->renderer());
    surface->Render();
    return WritePng(path, width, height, surface->ReadPixels(), error);
}

}  // namespace hl
