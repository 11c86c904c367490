#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "game/run/InputMovement.h"

// Steers its object sideways within the track's bounds, turns the heading object
// toward the steering direction, and drives the forward motion.
class MovementController : public hl::Component, public hl::LastCreated<MovementController> {
public:

    static constexpr float kMaxSideOffset = 1.7f;  // local x bound, world units

    hl::Ref<hl::GameObject> fashionDesignerModel;  // the runner's visual model, turned a little each steering frame
    float speed = 2.1f;                             // forward speed, units per second; the remote value from Start on
    hl::Ref<InputMovement> inputMovement;           // on the same object, found on wake
    hl::Ref<hl::GameObject> origin;                 // the heading object

    // One steering step of `deltaTime` game seconds.
    void HorizontalMove(float deltaTime);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TurnHeading(float deltaTime, float sideStep);
};
