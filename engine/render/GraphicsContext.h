#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace hl {

// An SDL window with an OpenGL ES 3.0 context current on this thread. Offscreen
// mode uses SDL's offscreen video driver (EGL, no display needed) and a hidden
// window; frames are then drawn into render targets and read back.
class GraphicsContext {
public:
    struct Options {
        bool offscreen = false;
        int width = 540;           // window size in screen coordinates (offscreen: pixels)
        int height = 960;
        std::string title = "Hemline";
        bool resizable = true;
        bool vsync = true;
    };

    // Sets what the window system's libraries read from the environment for a quick start.
    // Call before a window is made and before any other thread starts (it sets variables).
    static void PrepareProcess();
    // The context, or null with `error` naming what is missing (a display, GLES 3 drivers).
    static std::unique_ptr<GraphicsContext> Create(const Options& options, std::string* error);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    SDL_Window* window() const { return window_; }
    glm::ivec2 drawableSize() const;  // pixels (high-DPI aware)
    void SwapBuffers();
    void MakeCurrent();  // makes this context current on this thread (several may exist)
    std::string rendererName() const;  // the GL renderer and version strings

private:
    GraphicsContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace hl
