#include "app/autoplay/RunwayPilot.h"

#include "app/autoplay/GameReadout.h"
#include "game/core/Vocabulary.h"

namespace hl::app {

void RunwayPilot::Enter(double now) {
    enteredAt_ = now;
    claimed_ = false;
    collected_ = false;
    basePayOut_ = 0;
}

PilotReport RunwayPilot::Play(BotFinger& finger, double now) {
    // Read until a reward is pressed: a claim multiplies it in the frames after, a collect ends the scene.
    if (!claimed_ && !collected_) basePayOut_ = GameReadout::LevelPayOut();
    if (claimReward_ && !claimed_ && finger.Tap(controls::kClaimButton)) {
        claimed_ = true;
        return {};
    }
    if (finger.Tap(controls::kCollectButton)) {
        collected_ = true;
        return PilotReport::Finished();
    }
    if (now - enteredAt_ > kCollectSeconds) return PilotReport::CannotGoOn("the runway shows no collect button");
    return {};
}

}  // namespace hl::app
