#pragma once
#include "engine/runtime/Component.h"

// A haptic pulse that scene bindings (animation events, controls) can fire.
class ForVibration : public hl::Component {
public:
    bool isActive = false;  // pulses allowed

    // A rigid-impact pulse while allowed.
    void PlayVibrate();
};
