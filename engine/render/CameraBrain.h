#pragma once
#include "engine/render/VirtualCamera.h"

namespace hl {

class Camera;

// Drives the Camera on its object from the virtual cameras (see VirtualCamera):
// every frame after LateUpdate it picks the live view, computes the views'
// poses, and puts the camera at the live pose, or, for `defaultBlend` game
// seconds after the live view changed, eases from where the camera was to it
// (position, rotation and field of view). The first live view cuts in. A blend
// between two views aiming at the same target swings round it instead: the
// camera's offset from the aim point turns round the vertical (the shorter way),
// tilts and stretches from the old view's to the new one's while the aim point
// slides between theirs, and the camera keeps looking at it, so the target
// stays in sight (a straight line from in front of it to behind it would pass
// through it, looking off to the side).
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
    // The blended pose for this frame of a swing round the live view's target.
    CameraPose Swing(const VirtualCamera& live, const CameraPose& target, float t) const;

    Ref<VirtualCamera> live_;
    CameraPose blendFrom_;
    bool swing_ = false;                // this blend swings round the target both views aim at
    glm::vec3 swingFromAimOffset_{0.0f};  // the old view's aim point, from the target
    glm::vec3 swingFromOffset_{0.0f};     // the camera at the switch, from the old view's aim point
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
};

}  // namespace hl
