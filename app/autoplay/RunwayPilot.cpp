#include "app/autoplay/RunwayPilot.h"

#include "game/core/Vocabulary.h"

namespace hl::app {

void RunwayPilot::Enter(double now) {
    enteredAt_ = now;
    claimed_ = false;
}

PilotReport RunwayPilot::Play(BotFinger& finger, double now) {
    if (claimReward_ && !claimed_ && finger.Tap(controls::kClaimButton)) {
        claimed_ = true;
        return {};
    }
    if (finger.Tap(controls::kCollectButton)) return PilotReport::Finished();
    if (now - enteredAt_ > kCollectSeconds) return PilotReport::CannotGoOn("the runway shows no collect button");
    return {};
}

}  // namespace hl::app
