/*
 * Stores parameters and clips in maps that can be searched by string_view without building a
 * string.
 */
#include "engine/anim/AnimatorController.h"

namespace hl {

int AnimatorParameters::GetInteger(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second;
}

void AnimatorParameters::SetInteger(std::string_view name, int value) {
    const auto it = values_.find(name);
    // A string is built only for a new name; later sets just overwrite the number.
    if (it == values_.end())
        values_.emplace(std::string(name), value);
    else
        it->second = value;
}

bool AnimatorParameters::Has(std::string_view name) const { return values_.contains(name); }

void AnimatorController::AddClip(AnimationClipPtr clip) {
    // A null clip is ignored, and a later clip of the same name replaces the earlier one.
    if (clip) clips[clip->name()] = std::move(clip);
}

AnimationClipPtr AnimatorController::FindClip(std::string_view clipName) const {
    const auto it = clips.find(clipName);
    return it == clips.end() ? nullptr : it->second;
}

}  // namespace hl
