#pragma once
#include <cstdint>

#include "app/autoplay/BotFinger.h"
#include "app/autoplay/PilotReport.h"

namespace hl::app {

// Plays the runway stage: waits through the show and the jury, then takes the reward.
// With the claim policy it presses claim once (the video multiplies the reward, and
// its end may hand the scene over by itself); it collects when it does not claim or
// when no video pays.
class RunwayPilot {
public:
    static constexpr double kCollectSeconds = 90.0;  // the show, the jury and the wait for the collect button

    explicit RunwayPilot(bool claimReward = false) : claimReward_(claimReward) {}

    void Enter(double now);
    PilotReport Play(BotFinger& finger, double now);
    // The claim button was pressed on this runway.
    bool claimed() const { return claimed_; }
    // The jury's diamonds before any multiplier, as of the last frame before a reward press.
    int32_t basePayOut() const { return basePayOut_; }

private:
    bool claimReward_;
    double enteredAt_ = 0;  // unscaled seconds
    bool claimed_ = false;
    bool collected_ = false;
    int32_t basePayOut_ = 0;
};

}  // namespace hl::app
