#pragma once
#include "app/autoplay/BotFinger.h"
#include "app/autoplay/GarmentPlanner.h"
#include "app/autoplay/PilotReport.h"

namespace hl::app {

// Plays the dressing stage: once the room has settled, one touch above the models
// brings the done button in; then garments go where the targets ask for them (the
// GarmentPlanner's drags, each once the last has landed), and done is pressed as soon
// as no drag helps and it can be. Without a runway to go on to, the play ends in the
// dressed room.
// Its clock is the game's (scaled) time: a full-screen ad freezes the room's intro and
// its garments' flights, and the waits for them stand still with them.
class DressingPilot {
public:
    static constexpr double kSettleSeconds = 3.0;      // before the first touch, past the room's intro
    static constexpr double kDoneSeconds = 30.0;       // after the last drag, for the done button to become pressable
    static constexpr double kMoveSettleSeconds = 0.3;  // after a drop, for the garment to land and the meters to count

    void Enter(double now);
    PilotReport Play(BotFinger& finger, double now);

private:
    bool DressNext(BotFinger& finger, double now);
    PilotReport PressedDone() const;

    double waitFrom_ = 0;    // game seconds: the room's entry, then the last drag
    double busyAt_ = 0;      // game seconds of the last frame the finger or a garment was busy
    bool touched_ = false;
    bool dressed_ = false;   // no drag helps any more
    GarmentPlanner planner_;  // the room's drags, afresh each level
};

}  // namespace hl::app
