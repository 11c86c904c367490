#include "app/autoplay/RunwayPilot.h"

#include "game/core/Vocabulary.h"

namespace hl::app {

PilotReport RunwayPilot::Play(BotFinger& finger, double now) {
    if (finger.Tap(controls::kCollectButton)) return PilotReport::Finished();
    if (now - enteredAt_ > kCollectSeconds) return PilotReport::CannotGoOn("the runway shows no collect button");
    return {};
}

}  // namespace hl::app
