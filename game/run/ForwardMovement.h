#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

// Moves its object straight ahead at MovementController's speed while the run's
// forward motion is on. Driven by MovementController, not by its own Update.
class ForwardMovement : public hl::Component, public hl::LastCreated<ForwardMovement> {
public:

    // One forward step of `deltaTime` game seconds along this object's forward axis.
    void Move(float deltaTime);

    void Awake() override;
};
