#pragma once
#include <cstdint>
#include <functional>

#include "app/InputScript.h"

namespace hl::app {

// Runs the World with no window: a fixed step as fast as it can, so the unscaled
// clock advances by the step each frame. The input script feeds Input before each frame.
class HeadlessLoop {
public:
    static constexpr float kScreenWidth = 1080;   // pixels of the headless screen
    static constexpr float kScreenHeight = 1920;

    HeadlessLoop(double fixedDt, int64_t frames, InputScript script);

    // Called before each frame, after the script's input: the autoplay bot feeds Input
    // here. Returning false ends the run before that frame.
    void SetBeforeFrame(std::function<bool()> hook) { beforeFrame_ = std::move(hook); }
    // Runs after each frame (the headless screenshot); it may throw to end the run.
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

    // Steps `frames` frames, fewer if the before-frame hook ends the run. Returns the
    // frames stepped. Throws UsageError if a script line cannot be played.
    int64_t Run();

    // Frames needed to cover `seconds` of unscaled time at `fixedDt` per frame.
    static int64_t FramesFor(double seconds, double fixedDt);

private:
    double fixedDt_;
    int64_t frames_;
    InputScript script_;
    std::function<bool()> beforeFrame_;
    std::function<void()> afterFrame_;
};

}  // namespace hl::app
