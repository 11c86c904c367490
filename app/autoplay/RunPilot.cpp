#include "app/autoplay/RunPilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autoplay/GameReadout.h"
#include "game/core/Vocabulary.h"

namespace hl::app {
namespace {

// Steering: finger pixels per frame for each world unit she is off her aim, and at most.
// The game turns a pixel a frame into about 0.2 units a second sideways.
constexpr float kPixelsPerUnit = 15.0f;
constexpr float kMaxPixelsPerFrame = 18.0f;
constexpr float kOnAim = 0.02f;  // world units close enough to hold the finger still

std::string Models(size_t count) { return std::to_string(count) + (count == 1 ? " model" : " models"); }

}  // namespace

void RunPilot::Enter() {
    step_ = Step::Prompt;
    route_ = RunRoute();  // a new track: forget the old one's hazards
    route_.Prepare();
    gates_ = GateLedger();
}

PilotReport RunPilot::Play(BotFinger& finger) {
    switch (step_) {
        case Step::Prompt:
            gates_.Watch();
            if (finger.Tap(controls::kTapToStart)) step_ = Step::Running;
            break;
        case Step::Running: return Run(finger);
        case Step::PressRetry:
            if (finger.Tap(controls::kRetryButton)) step_ = Step::Retrying;
            break;
        case Step::Failed:
        case Step::Retrying: break;
    }
    return {};
}

// Stopped at a gate, forward motion is off; at the end of the track it goes on.
// A failure at a gate names it by the order she reached the gates in, from 1.
PilotReport RunPilot::Run(BotFinger& finger) {
    gates_.Watch();
    if (GameReadout::RunFailed()) {
        finger.Release();
        step_ = Step::Failed;
        std::string how = GameReadout::StoppedAtGate() ? "failed at gate " + std::to_string(gates_.visits().size())
                                                       : "failed at the end with " + Models(GameReadout::HiredModels()) + " hired";
        if (!gates_.visits().empty()) how += "; " + gates_.Clause();
        return PilotReport::Failed(how);
    }
    if (GameReadout::Steerable())
        Steer(finger);
    else
        finger.Release();
    return {};
}

void RunPilot::Steer(BotFinger& finger) {
    const std::optional<float> aim = route_.Aim();
    const std::optional<float> x = GameReadout::RunnerX();
    if (!aim || !x) {
        finger.Release();
        return;
    }
    const float off = *aim - *x;
    const float dx = std::abs(off) < kOnAim ? 0.0f : std::clamp(off * kPixelsPerUnit, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    finger.Drag(dx);
}

}  // namespace hl::app
