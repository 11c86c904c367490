#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

#include "app/Screenshot.h"
#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/render/DriverPreload.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/Sfx.h"
#include "game/core/Vocabulary.h"
#include "game/services/ResoScaler.h"

namespace hl {
namespace {

constexpr int64_t kOpeningFrames = 2;  // the boot scene's frame and the one that builds the first stage

// The game's frames before its first stage is built: stepped on a helper thread while the
// window opens and the driver readies itself, none of it needing the other. The last of
// them is the first frame shown.
struct OpeningFrames {
    std::vector<float> deltas;  // of each frame stepped, seconds
    std::chrono::steady_clock::time_point lastStart;
};

// The step of a frame starting at `frameStart`, the last one having started at `last`.
float FrameDelta(const WindowOptions& options, std::chrono::steady_clock::time_point frameStart,
                 std::chrono::steady_clock::time_point last) {
    return options.fixedDt > 0.0f ? options.fixedDt : std::chrono::duration<float>(frameStart - last).count();
}

OpeningFrames StepOpeningFrames(const WindowOptions& options) {
    GlyphAtlas::Get();  // the font and icons, ready when the renderer uploads them
    if (options.setUp) options.setUp();
    OpeningFrames opened;
    auto last = std::chrono::steady_clock::now();
    for (int64_t frame = 0; frame < kOpeningFrames && (options.maxFrames < 0 || frame < options.maxFrames); ++frame) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (options.beforeFrame) options.beforeFrame();
        opened.deltas.push_back(FrameDelta(options, frameStart, last));
        opened.lastStart = last = frameStart;
        World::Get().Step(opened.deltas.back());
        Input::EndFrame();
        if (World::Get().activeScene() > scenes::kBoot) break;
    }
    return opened;
}

// Turns window events into the primary pointer. Only the first finger, or the left
// mouse button, counts; positions become drawable pixels with y from the bottom.
class PointerFeed {
public:
    explicit PointerFeed(SDL_Window* window) : window_(window) {}

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                // SDL also sends mouse events made from touches; they are skipped because the
                // finger cases below feed the same touch. While a finger is held the real mouse is
                // ignored too.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerHeld_)
                    Input::FeedDown(FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerHeld_) Input::FeedMove(FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerHeld_)
                    Input::FeedUp();
                break;
            case SDL_FINGERDOWN:
                // A finger that lands while Input already has a pointer, from the mouse for
                // instance, is ignored until it lifts and touches again.
                if (fingerHeld_ || Input::GetPointer()) break;
                fingerHeld_ = true;
                finger_ = e.tfinger.fingerId;
                Input::FeedDown(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (fingerHeld_ && e.tfinger.fingerId == finger_) Input::FeedMove(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                // Lifting some other finger must not end the press, so the id has to match.
                if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                    fingerHeld_ = false;
                    Input::FeedUp();
                }
                break;
            default: break;
        }
    }

private:
    // Window units can be coarser than pixels on high-density displays. With a 400 by 800 window
    // and an 800 by 1600 drawable, a click at (100, 200) becomes (200, 1200).
    glm::vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const float sx = static_cast<float>(dw) / ww, sy = static_cast<float>(dh) / wh;
        return {x * sx, dh - y * sy};
    }
    // SDL gives touches as fractions of the window, so (0.25, 0.25) on an 800 by 1600 drawable
    // becomes (200, 1200).
    glm::vec2 FromTouch(float x, float y) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        return {x * dw, (1.0f - y) * dh};
    }

    SDL_Window* window_;
    bool fingerHeld_ = false;
    // Meaningful only while fingerHeld_ is true.
    SDL_FingerID finger_ = 0;
};

// Sleeps out the rest of the frame's share, counted from its start: at 60 fps a frame that took 10
// ms waits about 6.7 ms more. A frame that overran does not wait, and a rate of zero or less turns
// pacing off.
void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
    const int fps = Time::targetFrameRate();
    if (fps <= 0) return;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto end = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget);
    std::this_thread::sleep_until(end);
}

// Once the first frame is on screen, what only later frames need: the driver compiles the
// programs for the states the first frame did not use (it compiled its own as it drew), and
// the speaker opens (tens of ms with PulseAudio or ALSA). Before that the boot frame is
// silent and the first stage frame's slice of music is not played.
void AfterFirstFrame(Renderer& renderer) {
    renderer.WarmUp(0);
    if (std::string error; !Mixer::Get().OpenDevice(&error)) Log::Warn("{}; playing without sound", error);
}

// The M key turns sound off and on (the choice is saved).
bool IsMuteToggle(const SDL_Event& e) { return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_m && e.key.repeat == 0; }

}  // namespace

bool IsCloseRequest(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
    // The second key is the back button on Android.
    return e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK);
}

int RunWindow(const WindowOptions& options) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a window wants the platform's own driver
    GraphicsContext::PrepareProcess();    // before the helper thread starts
    Screen::SetSize(options.width, options.height);  // until the window says its drawable size
    // Waited for on every way out: nothing returns while the helper still steps the World, and
    // what the game's set-up threw comes first.
    std::future<OpeningFrames> opening = std::async(std::launch::async, StepOpeningFrames, std::cref(options));
    auto joinOpening = [&opening] { opening.get(); };
    GraphicsContext::Options ctxOptions;
    ctxOptions.width = options.width;
    ctxOptions.height = options.height;
    ctxOptions.title = options.title;
    std::string error;
    DriverPreload driver;  // while the window system connects
    auto context = GraphicsContext::Create(ctxOptions, &error);
    driver.Finish();
    if (!context) {
        joinOpening();
        std::fprintf(stderr, "hemline: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<Renderer> renderer;
    try {
        renderer = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        joinOpening();
        std::fprintf(stderr, "hemline: %s\n", e.what());
        return 1;
    }
    UiRenderer::Attach(*renderer);
    const OpeningFrames opened = opening.get();
    if (options.renderScale > 0.0f) ResoScaler::SetCommandLineScale(options.renderScale);

    PointerFeed pointer(context->window());
    bool screenshotDone = options.screenshotPath.empty();
    bool firstFrameShown = false;
    int exitCode = 0;
    auto last = opened.lastStart;
    const auto stepped = static_cast<int64_t>(opened.deltas.size());
    for (int64_t frame = 0; options.maxFrames < 0 || frame < options.maxFrames; ++frame) {
        const auto frameStart = std::chrono::steady_clock::now();
        FrameStats::Get().BeginFrame();
        bool close = false;
        {
            PhaseTimer timer("window events");
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (IsCloseRequest(e)) close = true;
                if (IsMuteToggle(e)) Sfx::ToggleMute();
                pointer.Handle(e);
            }
        }
        if (close) break;

        const glm::ivec2 size = context->drawableSize();
        Screen::SetSize(size.x, size.y);
        float dt = 0.0f;
        if (frame < stepped) {
            dt = opened.deltas[static_cast<size_t>(frame)];
        } else {
            if (options.beforeFrame) {
                PhaseTimer timer("input (script or bot)");
                options.beforeFrame();
            }
            dt = FrameDelta(options, frameStart, last);
            last = frameStart;
            World::Get().Step(dt);
            Input::EndFrame();
        }
        {
            PhaseTimer timer("sound");
            Sfx::AfterFrame(dt);
        }
        // The opening frames are shown by the last of them: the first frame on screen is the game's.
        if (frame + 1 < stepped) {
            FrameStats::Get().EndFrame();
            continue;
        }
        {
            PhaseTimer timer("render");
            renderer->RenderFrame(0, size.x, size.y);
        }
        if (!screenshotDone && Time::unscaledTimeAsDouble() + Time::kEpsilon >= options.screenshotAt) {
            screenshotDone = true;
            if (!WritePng(options.screenshotPath, size.x, size.y, Renderer::ReadPixels(0, size.x, size.y), &error)) {
                std::fprintf(stderr, "hemline: %s\n", error.c_str());
                exitCode = 1;
            }
        }
        if (options.afterRender && !options.afterRender(*renderer, size)) {
            exitCode = 1;
            break;
        }
        {
            PhaseTimer timer("present");
            context->SwapBuffers();
        }
        FrameStats::Get().EndFrame();  // the wait for the next frame's turn is not the frame's work
        if (options.afterFrame) options.afterFrame();
        if (!firstFrameShown) {
            AfterFirstFrame(*renderer);
            firstFrameShown = true;
        }
        PaceFrame(frameStart);
    }
    renderer.reset();
    if (!screenshotDone) {
        std::fprintf(stderr, "hemline: the window closed before --at %g s; no screenshot written to %s\n",
                     static_cast<double>(options.screenshotAt), options.screenshotPath.c_str());
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace hl
