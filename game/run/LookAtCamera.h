#pragma once
#include "engine/runtime/Component.h"

// A billboard: every frame its forward axis turns to the main camera, world up kept up.
class LookAtCamera : public hl::Component {
public:
    void Update() override;
};
