#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;

namespace hl {

class Renderer;

// Settings of a windowed run.
struct WindowOptions {
    int width = 540;                   // window size in screen coordinates (portrait)
    int height = 960;
    std::string title = "Hemline";
    float renderScale = 0.0f;          // --render-scale for the main camera's ResoScaler; 0 keeps the scene's
    std::string screenshotPath;        // --screenshot: written once unscaled time reaches screenshotAt
    float screenshotAt = 0.0f;
    // The game's own set-up (the save, the sounds, the boot scene): run on a helper thread while
    // the window and the GL driver open, before the first frame is stepped. What it throws,
    // RunWindow throws, before any message of its own.
    std::function<void()> setUp;
    std::function<void()> beforeFrame;  // before each World step, after the window's events (input scripts)
    std::function<void()> afterFrame;   // after each frame is shown
    // After each frame is drawn, before it is shown: reads of the frame buffer see it, and a
    // hook that draws again must leave the frame to show drawn last. False stops with exit 1.
    std::function<bool(Renderer&, glm::ivec2 size)> afterRender;
    int64_t maxFrames = -1;            // stop after this many frames; -1: until the window is closed
    float fixedDt = 0.0f;              // --fixed-dt: seconds each frame steps, whatever the clock says; 0: real time
};

// Opens the window and runs the World until the window's close button or Esc
// closes it. SDL events feed engine Input (first finger or left mouse button,
// pixels from the bottom-left); frames are paced to Time::targetFrameRate() (vsync
// when it is -1), and it stops after maxFrames frames. Returns 0 after a clean close;
// 1 with a one-line message on stderr when no window or no GLES 3 context can be had,
// or the screenshot can't be written or its time was never reached.
int RunWindow(const WindowOptions& options);

// Whether an event closes the game: quit, the window's close button, Esc (or Android's back).
bool IsCloseRequest(const SDL_Event& event);

}  // namespace hl
