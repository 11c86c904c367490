/*
 * Replacement clips live in a map keyed by the base clip's name; lookups try it first and then
 * fall back to the base controller, so erasing an entry is all it takes to undo a replacement.
 */
#include "engine/anim/AnimatorOverrideController.h"

namespace hl {

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const AnimatorController> base)
    : base_(std::move(base)) {}

void AnimatorOverrideController::SetClip(std::string_view originalName, AnimationClipPtr clip) {
    // The map's std::less<> lets find take the string_view directly; a key string is built only
    // for a new entry.
    const auto it = overrides_.find(originalName);
    if (!clip) {
        if (it != overrides_.end()) overrides_.erase(it);
        return;
    }
    if (it == overrides_.end())
        overrides_.emplace(std::string(originalName), std::move(clip));
    else
        it->second = std::move(clip);
}

AnimationClipPtr AnimatorOverrideController::GetClip(std::string_view originalName) const {
    const auto it = overrides_.find(originalName);
    if (it != overrides_.end()) return it->second;
    return base_ ? base_->FindClip(originalName) : nullptr;
}

}  // namespace hl
