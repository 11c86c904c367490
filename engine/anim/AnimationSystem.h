#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/runtime/ComponentList.h"
#include "engine/runtime/SystemInstall.h"

namespace hl {

// The animation module's own frame step (not for game code): after Update, every
// animator advances and poses its bones, then every limb solver runs.
class AnimationSystem {
public:
    static AnimationSystem& Get();

    void Add(Animator& animator);  // from the constructors; installs the frame system on first use
    void Add(FullBodyIK& solver);

private:
    AnimationSystem();
    void Step();

    ComponentList<Animator> animators_;
    ComponentList<FullBodyIK> solvers_;
    SystemInstall system_;
};

}  // namespace hl
