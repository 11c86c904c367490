#pragma once
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Singleton.h"

#include <glm/glm.hpp>

class AccuracyRateControl;

// Presses on the meters' reward buttons: a ray from the main camera through the
// pointer at the press. A button is tagged "Rewarded" and sits four levels below
// the object holding its meter's AccuracyRateControl.
class AccuracyTouchHandler : public hl::Component, public hl::LastCreated<AccuracyTouchHandler> {
public:
    static constexpr float kRayLength = 1000.0f;  // world units
    static constexpr int kButtonDepth = 4;        // levels from the button up to its meter

    hl::LayerMask layerMask = hl::Layers::kNothing;  // the layers the ray hits (set in the scene)
    hl::RaycastHit hit;                              // the last hit

    // The meter whose shown reward button a press at `screen` (pixels) lands on; null if none.
    AccuracyRateControl* MeterAt(const glm::vec2& screen);

    void Awake() override;
    void Update() override;
};
