#include "app/HeadlessLoop.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/World.h"
#include "game/core/Sfx.h"

namespace hl::app {
namespace {
constexpr double kFrameSlack = 1e-6;  // 1 s at 1/60 is 60 frames, not 61, despite rounding
}  // namespace

HeadlessLoop::HeadlessLoop(double fixedDt, int64_t frames, InputScript script)
    : fixedDt_(fixedDt), frames_(frames), script_(std::move(script)) {}

int64_t HeadlessLoop::FramesFor(double seconds, double fixedDt) {
    const double frames = std::ceil(seconds / fixedDt - kFrameSlack);
    // Past what int64 holds the run is endless in practice; the cast itself would be undefined.
    if (!(frames < static_cast<double>(INT64_MAX))) return INT64_MAX;
    return frames > 0 ? static_cast<int64_t>(frames) : 0;
}

int64_t HeadlessLoop::Run() {
    World& world = World::Get();
    Input::Reset();
    FrameStats& stats = FrameStats::Get();
    for (int64_t frame = 0; frame < frames_; ++frame) {
        stats.BeginFrame();
        // Script times count from the start on the loop's own clock, not the float sum of steps.
        script_.FeedDue(static_cast<double>(frame) * fixedDt_);
        if (beforeFrame_) {
            PhaseTimer timer("input (script or bot)");
            if (!beforeFrame_()) return frame;
        }
        world.Step(static_cast<float>(fixedDt_));
        Input::EndFrame();
        {
            PhaseTimer timer("sound");
            Sfx::AfterFrame(fixedDt_);  // a sound started in this frame sounds from this frame's first sample
        }
        if (afterFrame_) {
            PhaseTimer timer("render");
            afterFrame_();
        }
        stats.EndFrame();
    }
    return frames_;
}

}  // namespace hl::app
