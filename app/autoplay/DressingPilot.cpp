#include "app/autoplay/DressingPilot.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/autoplay/GameReadout.h"
#include "engine/render/Screen.h"
#include "game/core/Vocabulary.h"

namespace hl::app {
namespace {

constexpr float kTouchHeight = 0.85f;  // share of the screen height, up from the bottom: above the models

}  // namespace

void DressingPilot::Enter(double now) {
    waitFrom_ = now;
    touched_ = false;
    dressed_ = false;
    planner_ = GarmentPlanner();
}

PilotReport DressingPilot::Play(BotFinger& finger, double now) {
    if (!touched_) {
        if (now - waitFrom_ < kSettleSeconds) return {};
        const glm::vec2 above(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * kTouchHeight);
        touched_ = finger.TapAt(above);
        busyAt_ = now;
        return {};
    }
    if (!dressed_ && DressNext(finger, now)) return {};
    // Without a runway the play ends in the dressed room, the run models still there to read.
    if (!GameReadout::SceneBuilt(scenes::kRunway) && BotFinger::CanPress(controls::kDoneBtn))
        return PilotReport::CannotGoOn("the runway stage cannot be played yet", true);
    if (finger.Tap(controls::kDoneBtn)) return PressedDone();
    if (now - waitFrom_ > kDoneSeconds) return PilotReport::CannotGoOn("the dressing room shows no done button");
    return {};
}

// Starts the next helpful drag once the last one has landed, however long its frames
// took; false when none is left.
bool DressingPilot::DressNext(BotFinger& finger, double now) {
    if (!finger.idle() || GameReadout::GarmentInHand()) busyAt_ = now;
    if (now - busyAt_ < kMoveSettleSeconds) return true;
    const std::optional<GarmentMove> move = planner_.Next(GameReadout::DressingRoomWithoutAims(), GameReadout::DressingGarmentAimer());
    if (!move) {
        dressed_ = true;
        return false;
    }
    if (finger.Swipe(move->from, move->to)) busyAt_ = now;
    waitFrom_ = now;  // the done button's wait starts after the last drag
    return true;
}

PilotReport DressingPilot::PressedDone() const {
    char score[16];
    std::snprintf(score, sizeof score, "%.2f", GarmentPlanner::Score(GameReadout::DressingRoomWithoutAims()));
    return PilotReport::Finished("dressed in " + std::to_string(planner_.moves()) + " drags, score " + score);
}

}  // namespace hl::app
