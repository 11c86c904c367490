#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

// Moves its object straight ahead at MovementController's speed while the run's
// forward motion is on. Driven by MovementController, not by its own Update.
class ForwardMovement : public hl::Component {
public:
    static inline hl::Ref<ForwardMovement> instance;

    // One forward step of `deltaTime` game seconds along this object's forward axis.
    void Move(float deltaTime);

    void Awake() override;
    void OnDestroy() override;
};
