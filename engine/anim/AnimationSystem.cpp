/*
 * Keeps the lists of animators and limb solvers and steps both once a frame. Adding either kind
 * installs the frame step through system_.Use().
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem system;
    return system;
}

AnimationSystem::AnimationSystem()
    : system_(World::Phase::AfterUpdate, "animation", [this] { Step(); }, [this] {
          animators_.Clear();
          solvers_.Clear();
      }) {}

void AnimationSystem::Add(Animator& animator) {
    system_.Use();
    animators_.Add(animator);
}

void AnimationSystem::Add(FullBodyIK& solver) {
    system_.Use();
    solvers_.Add(solver);
}

void AnimationSystem::Step() {
    const float dt = Time::deltaTime();
    animators_.ForEachLive([dt](Animator& a) { a.Advance(dt); });
    // Solvers come after every animator has posed its bones; run earlier, their result would be
    // overwritten by the poses.
    solvers_.ForEachLive([](FullBodyIK& s) { s.Solve(); });
}

}  // namespace hl
