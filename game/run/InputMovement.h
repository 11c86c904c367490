#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

// Turns the finger's sideways motion into a smoothed steering vector, with a short
// ramp-in at the start of every touch. Sits on the same object as MovementController.
class InputMovement : public hl::Component, public hl::LastCreated<InputMovement> {
public:

    glm::vec3 lastMousePos{0.0f};      // pixels; (0,0,0) right after a press = no sample yet; +inf after a release
    bool dragging = false;
    float touchSensitivity = 0.25f;    // steering per pixel
    float movement_smooth_multiplier = 0.4f;  // weight of the newest sample, clamped to [0, 1]
    float touchNormalizer = 0.1f;      // ramp factor: 0.1 when not dragging, rising to 1
    bool firstDataReceived = false;    // the first sideways delta of this press was swallowed
    glm::vec2 prevAngleV{0.0f};        // the vector returned last: the smoothing state

    // This frame's steering vector; only x steers. Call once per frame: it consumes the pointer delta.
    glm::vec2 InputDeltaAsAngle();

    void Awake() override;
    void Update() override;
};
