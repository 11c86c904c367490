#pragma once
#include <optional>

#include "app/autoplay/BotFinger.h"

namespace hl::app {

// Buys upgrades at a level's first prompt: once the prompt takes taps and the buttons
// have faded in with it, one press at a time on an upgrade the diamonds pay for, until
// none can be bought.
class UpgradePilot {
public:
    static constexpr double kWaitSeconds = 1.0;  // from the prompt's first tappable frame, for the upgrade buttons to fade in
    static constexpr int kMaxPerLevel = 20;      // a bound on presses, whatever the prices say

    // A level starts: nothing bought yet, the prompt not seen yet.
    void Enter();
    // True while it is still buying (or waiting to): the prompt's tap waits.
    bool Shopping(BotFinger& finger, double now);
    int bought() const { return bought_; }

private:
    bool BuyOne(BotFinger& finger);

    std::optional<double> promptAt_;  // unscaled seconds the prompt first took taps
    int bought_ = 0;        // this level
};

}  // namespace hl::app
