#pragma once
#include "app/autoplay/BotFinger.h"
#include "app/autoplay/PilotReport.h"

namespace hl::app {

// Plays the dressing stage: once the room has settled, one touch above the models
// brings the done button in; it is pressed as soon as it can be. Without a runway to
// go on to, the play ends in the dressed room.
class DressingPilot {
public:
    static constexpr double kSettleSeconds = 3.0;  // before the first touch, past the room's intro
    static constexpr double kDoneSeconds = 30.0;   // for the done button to become pressable

    void Enter(double now);
    PilotReport Play(BotFinger& finger, double now);

private:
    double enteredAt_ = 0;  // unscaled seconds
    bool touched_ = false;
};

}  // namespace hl::app
