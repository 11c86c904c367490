#include "app/autoplay/DressingPilot.h"

#include "app/autoplay/GameReadout.h"
#include "engine/render/Screen.h"
#include "game/core/Vocabulary.h"

namespace hl::app {
namespace {

constexpr float kTouchHeight = 0.85f;  // share of the screen height, up from the bottom: above the models

}  // namespace

void DressingPilot::Enter(double now) {
    enteredAt_ = now;
    touched_ = false;
}

PilotReport DressingPilot::Play(BotFinger& finger, double now) {
    if (!touched_ && now - enteredAt_ >= kSettleSeconds) {
        const glm::vec2 above(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * kTouchHeight);
        touched_ = finger.TapAt(above);
        return {};
    }
    // Without a runway the play ends in the dressed room, the run models still there to read.
    if (touched_ && !GameReadout::SceneBuilt(scenes::kRunway) && BotFinger::CanPress(controls::kDoneBtn))
        return PilotReport::CannotGoOn("the runway stage cannot be played yet", true);
    if (touched_ && finger.Tap(controls::kDoneBtn)) return PilotReport::Finished();
    if (now - enteredAt_ > kDoneSeconds) return PilotReport::CannotGoOn("the dressing room shows no done button");
    return {};
}

}  // namespace hl::app
