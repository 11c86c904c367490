#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

// The fashion models' state machine and procedural clips. "State" picks the clip:
// 1 walk, 2 stand, 10 pushed back, 444 beaten, kFirstShowcaseState.. a showcase pose
// (the dressing-room and runway codes), anything else the gate pose chosen by "pose"
// (0 plays the clip named "pose", which each model overrides with her own).
class ModelAnimations {
public:
    static constexpr int kFirstShowcaseState = 20;
    static constexpr int kShowcaseCount = 4;
    static constexpr int kGatePoseCount = 4;  // "pose" codes 0..3

    static std::shared_ptr<const hl::AnimatorController> Controller();
    // Gate poses a model may take for the clip "pose" (each named "pose").
    static hl::AnimationClipPtr GatePose(int variant);
};
