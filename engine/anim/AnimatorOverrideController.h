#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace hl {

// Replaces clips of a controller by clip name for the animators it is given to,
// leaving the states and rules alone:
//   auto set = std::make_shared<AnimatorOverrideController>(animator.controller());
//   animator.SetOverrideController(set);
//   set->SetClip("pose", clips[0]);
// Changes take effect from the next animator update, also for the clip playing now
// (it keeps its time).
class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base);

    const std::shared_ptr<const AnimatorController>& baseController() const { return base_; }
    // Plays `clip` wherever the base plays the clip named `originalName`; null undoes the replacement.
    void SetClip(std::string_view originalName, AnimationClipPtr clip);
    // The clip played for `originalName`: the replacement, else the base's clip, else null.
    AnimationClipPtr GetClip(std::string_view originalName) const;

private:
    std::shared_ptr<const AnimatorController> base_;
    std::map<std::string, AnimationClipPtr, std::less<>> overrides_;
};

}  // namespace hl
