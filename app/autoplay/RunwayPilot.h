#pragma once
#include "app/autoplay/BotFinger.h"
#include "app/autoplay/PilotReport.h"

namespace hl::app {

// Plays the runway stage: waits through the show and the jury, then presses collect.
class RunwayPilot {
public:
    static constexpr double kCollectSeconds = 90.0;  // the show, the jury and the wait for the collect button

    void Enter(double now) { enteredAt_ = now; }
    PilotReport Play(BotFinger& finger, double now);

private:
    double enteredAt_ = 0;  // unscaled seconds
};

}  // namespace hl::app
