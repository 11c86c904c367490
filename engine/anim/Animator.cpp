/*
 * Poses the bones from the clip that the controller picks for the current parameters. Advance runs
 * the whole path: it chooses a clip, moves the clip times on, samples the current clip and any
 * clip fading out, fills both poses to cover the same bones, then blends and applies them. The
 * bone cache ties these steps together, holding each bone's rest pose as it was when a clip first
 * named it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/runtime/Log.h"

namespace hl {

Animator::Animator() {
    AnimationSystem::Get().Add(*this);
    boneCache_.reserve(kRigBones);
    applied_.reserve(kRigBones);
    pose_.Reserve(kRigBones);
    fadingPose_.Reserve(kRigBones);
}

// Drops the overrides too, so an override controller has to be set after this call. The bone cache
// stays, since its rest poses belong to the object's bones.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    overrides_.reset();
    parameters_ = controller_ ? controller_->parameters : AnimatorParameters{};
    currentName_.clear();
    currentTime_ = 0.0f;
    previousName_.clear();
    previousTime_ = fadeElapsed_ = fadeLength_ = 0.0f;
    chosenOnce_ = false;
    warned_.clear();
}

void Animator::SetOverrideController(std::shared_ptr<AnimatorOverrideController> overrides) {
    overrides_ = std::move(overrides);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (controller_ && !controller_->parameters.Has(name)) WarnOnce("parameter", name);
    parameters_.SetInteger(name, value);
}

float Animator::fadingOutWeight() const {
    if (previousName_.empty() || !(fadeLength_ > 0.0f)) return 0.0f;
    return 1.0f - std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f);
}

// Looked up anew on each Advance, so a changed override shows on the next one without restarting
// the clip's time.
AnimationClipPtr Animator::Resolve(const std::string& clipName) const {
    if (clipName.empty()) return nullptr;
    if (overrides_)
        if (AnimationClipPtr c = overrides_->GetClip(clipName)) return c;
    return controller_ ? controller_->FindClip(clipName) : nullptr;
}

void Animator::SwitchTo(const std::string& clipName) {
    // The first clip after SetController has nothing to fade from. A switch in mid-fade drops the
    // older clip and fades from the current one alone.
    const bool fade = chosenOnce_ && !currentName_.empty() && controller_->crossfadeSeconds > 0.0f;
    previousName_ = fade ? currentName_ : std::string();
    previousTime_ = currentTime_;
    fadeElapsed_ = 0.0f;
    fadeLength_ = fade ? controller_->crossfadeSeconds : 0.0f;
    currentName_ = clipName;
    currentTime_ = 0.0f;
}

void Animator::Advance(float gameDelta) {
    if (!controller_ || !controller_->chooseClip) return;
    const std::string chosen = controller_->chooseClip(parameters_);
    if (!chosenOnce_ || chosen != currentName_) SwitchTo(chosen);
    chosenOnce_ = true;

    // A zero, negative or non-finite speed freezes the clip and any fade.
    const float step = std::isfinite(speed) && speed > 0.0f ? gameDelta * speed : 0.0f;
    currentTime_ += step;
    if (!previousName_.empty()) {
        previousTime_ += step;
        fadeElapsed_ += step;
        // Ending the fade here keeps the blend fraction below 1 and its divisor above zero.
        if (fadeElapsed_ >= fadeLength_) previousName_.clear();
    }

    const AnimationClipPtr clip = Resolve(currentName_);
    if (!clip) {
        // An empty choice is allowed: no warning, and the bones keep their last pose.
        if (!currentName_.empty()) WarnOnce("clip", currentName_);
        return;
    }
    pose_.Clear();
    clip->Sample(currentTime_, pose_);
    // Both poses must pass through Know before either is filled, so a bone used by just one clip
    // blends to or from its rest pose instead of jumping.
    Know(pose_);
    const AnimationClipPtr before = previousName_.empty() ? nullptr : Resolve(previousName_);
    if (before) {
        fadingPose_.Clear();
        before->Sample(previousTime_, fadingPose_);
        Know(fadingPose_);
        FillRest(fadingPose_);
    }
    FillRest(pose_);
    if (before) pose_.BlendFrom(fadingPose_, fadeElapsed_ / fadeLength_);
    Apply(pose_);
}

void Animator::Know(const Pose& pose) {
    for (size_t i = 0; i < pose.size(); ++i) {
        const Pose::Entry& e = pose.entry(i);
        NamedBone& known = Known(e.name);
        // Stays set, so later poses that leave this bone out put it back at its rest position.
        if (e.bone.hasPosition) known.moved = true;
    }
}

void Animator::FillRest(Pose& pose) const {
    for (const NamedBone& known : boneCache_) {
        if (!known.bone || pose.Find(known.name) != nullptr) continue;
        pose.SetRotation(known.name, known.restRotation);
        if (known.moved) pose.SetPosition(known.name, known.restPosition);
    }
}

void Animator::Apply(const Pose& pose) {
    if (applied_.size() < pose.size()) applied_.resize(pose.size());
    for (size_t i = 0; i < pose.size(); ++i) {
        const Pose::Entry& e = pose.entry(i);
        Applied& applied = applied_[i];
        // Clips tend to name bones in the same order, so a matching slot saves the search; a
        // missing bone is remembered too.
        if (!applied.known || applied.name != e.name) applied = {e.name, BoneNamed(e.name), true};
        GameObject* bone = applied.bone.get();
        if (bone == nullptr) continue;
        Transform* t = &bone->transform();
        t->SetLocalRotation(e.bone.rotation);
        if (e.bone.hasPosition) t->SetLocalPosition(e.bone.position);
    }
}

Ref<GameObject> Animator::BoneNamed(BoneName name) { return Known(name).bone; }

// The first call for a name records the rest pose, so it must come before Apply moves that bone.
// The reference may dangle once another bone is added.
Animator::NamedBone& Animator::Known(BoneName name) {
    for (NamedBone& known : boneCache_)
        if (known.name == name) return known;
    Transform* found = transform().Find(name.text());
    NamedBone known{name, Ref<GameObject>(found ? &found->gameObject() : nullptr)};
    if (found) {
        known.restRotation = found->localRotation();
        known.restPosition = found->localPosition();
    }
    boneCache_.push_back(known);
    return boneCache_.back();
}

void Animator::WarnOnce(std::string_view what, std::string_view name) {
    std::string key = std::string(what) + ":" + std::string(name);
    if (!warned_.insert(std::move(key)).second) return;
    Log::Warn("animator on '{}': {} '{}' is not in controller '{}'", gameObject().name, what, name,
              controller_ ? controller_->name : std::string());
}

}  // namespace hl
