#pragma once
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"

// Presses on the meters' reward buttons: a ray from the main camera through the
// pointer at the press. A button is tagged "Rewarded" and sits four levels below
// the object holding its meter's AccuracyRateControl.
class AccuracyTouchHandler : public hl::Component {
public:
    static constexpr float kRayLength = 1000.0f;  // world units
    static constexpr int kButtonDepth = 4;        // levels from the button up to its meter

    hl::LayerMask layerMask = hl::Layers::kNothing;  // the layers the ray hits (set in the scene)
    hl::RaycastHit hit;                              // the last hit

    void Update() override;
};
