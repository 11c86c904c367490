#pragma once
#include "engine/render/VirtualCamera.h"

namespace hl {

class Camera;

// Drives the Camera on its object from the virtual cameras (see VirtualCamera):
// every frame after LateUpdate it picks the live view, computes the views'
// poses, and puts the camera at the live pose, or, for `defaultBlend` game
// seconds after the live view changed, eases from where the camera was to it
// (position, rotation and field of view). The first live view cuts in.
class CameraBrain : public Component {
public:
    float defaultBlend = 0.5f;  // seconds; 0 cuts

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blendDuration_ > 0.0f && blendElapsed_ < blendDuration_; }

    // The active, enabled view with the highest priority (ties: enabled most recently), or null.
    static VirtualCamera* ChooseLive();
    // One frame of the rig for this brain (the rig's system calls it).
    void Step(float deltaTime);

    void Awake() override;

private:
    void Apply(Camera* camera, const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose blendFrom_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
};

}  // namespace hl
