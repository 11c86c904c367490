#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenSurface.h"

namespace hl {

// Writes RGBA pixels (rows from the bottom, as GL reads them) to a PNG file.
// False with `error` set (naming the file) if it cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);

// `--screenshot FILE.png --at S` in headless runs: once the loop's unscaled time
// reaches S, the next AfterFrame draws the World offscreen at the headless size
// and writes the PNG; the run goes on. Only runs that ask for a screenshot make a
// GL context; the rest of a headless run needs none.
class HeadlessScreenshot {
public:
    struct Request {
        std::string path;
        float at = 0.0f;   // unscaled seconds since start
        int width = 1080;  // pixels (--size WxH)
        int height = 1920;
    };

    // Null with `error` naming what is missing if no offscreen GLES 3 context can be made.
    static std::unique_ptr<HeadlessScreenshot> Create(const Request& request, std::string* error);

    // Call after each headless frame. Returns false (with `error`) only if the file could not be written.
    bool AfterFrame(std::string* error);
    bool taken() const { return taken_; }
    const Request& request() const { return request_; }

private:
    HeadlessScreenshot() = default;
    Request request_;
    std::unique_ptr<OffscreenSurface> surface_;
    bool taken_ = false;
};

// Draws the World as it is now at width × height offscreen and writes it to `path`.
bool TakeHeadlessScreenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace hl
