#include "app/autoplay/UpgradePilot.h"

#include "app/autoplay/GameReadout.h"
#include "game/core/Vocabulary.h"

namespace hl::app {
namespace {

constexpr const char* kUpgrades[] = {controls::kUpgradeStartingCoin, controls::kUpgradePassiveIncome};

}  // namespace

void UpgradePilot::Enter() {
    promptAt_.reset();
    bought_ = 0;
}

// The first level of a session opens with an intro: the buttons fade in with the prompt,
// not with the scene, so the wait starts when the prompt takes taps.
bool UpgradePilot::Shopping(BotFinger& finger, double now) {
    if (!BotFinger::CanPress(controls::kTapToStart)) return true;
    if (!promptAt_) promptAt_ = now;
    return now - *promptAt_ < kWaitSeconds || BuyOne(finger);
}

// One press on an upgrade its diamonds pay for; false when none can be bought.
bool UpgradePilot::BuyOne(BotFinger& finger) {
    if (bought_ >= kMaxPerLevel) return false;
    if (!finger.idle()) return true;  // the last press is still lifting
    for (const char* name : kUpgrades) {
        if (!GameReadout::CanBuyUpgrade(name) || !finger.Tap(name)) continue;
        ++bought_;
        return true;
    }
    return false;
}

}  // namespace hl::app
