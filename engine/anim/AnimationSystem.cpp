#include "engine/anim/AnimationSystem.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem system;
    return system;
}

void AnimationSystem::Install() {
    installed_ = true;
    World::Get().AddSystem(World::Phase::AfterUpdate, "animation", [this] { Step(); });
    World::Get().AddResetHook([this] {
        animators_.Clear();
        solvers_.Clear();
    });
}

void AnimationSystem::Add(Animator& animator) {
    if (!installed_) Install();
    animators_.Add(animator);
}

void AnimationSystem::Add(FullBodyIK& solver) {
    if (!installed_) Install();
    solvers_.Add(solver);
}

void AnimationSystem::Step() {
    const float dt = Time::deltaTime();
    animators_.ForEachLive([dt](Animator& a) { a.Advance(dt); });
    solvers_.ForEachLive([](FullBodyIK& s) { s.Solve(); });
}

}  // namespace hl
