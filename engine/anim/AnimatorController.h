#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace hl {

// An animator's integer parameters by name.
class AnimatorParameters {
public:
    int GetInteger(std::string_view name) const;  // 0 for a name never set or declared
    void SetInteger(std::string_view name, int value);
    bool Has(std::string_view name) const;
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, int, std::less<>> values_;
};

// The state machine of a kind of character, shared by its animators: the clips by
// name, the integer parameters with their starting values, and the rule that picks
// the clip to play from the parameter values. The animator asks the rule every
// frame; when the answer changes it crossfades to the new clip, which starts from
// its beginning. Content writes the rule, e.g.
//   controller->chooseClip = [](const AnimatorParameters& p) {
//       switch (p.GetInteger("State")) { case 1: return "walk"; case 2: return "stand"; default: return "pose"; }
//   };
class AnimatorController {
public:
    using ClipChooser = std::function<std::string(const AnimatorParameters&)>;

    std::string name;
    AnimatorParameters parameters;                    // declared parameters and their starting values
    std::map<std::string, AnimationClipPtr, std::less<>> clips;  // by clip name
    ClipChooser chooseClip;                           // parameter values -> clip name; unset plays nothing
    float crossfadeSeconds = 0.25f;                   // blend time between clips, game seconds scaled by playback speed

    void AddClip(AnimationClipPtr clip);              // stores it under its own name
    AnimationClipPtr FindClip(std::string_view clipName) const;  // null when absent
};

}  // namespace hl
