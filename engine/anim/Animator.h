#pragma once
#include <map>
#include <vector>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/Pose.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace hl {

// Plays a controller's clips on the bones under its object. Every frame after
// Update (and its tweens, timed calls and routines) it asks the controller's rule
// for the clip to play, crossfades when the clip changes, advances by game time ×
// `speed` and writes the sampled pose onto the bone objects, found by name among
// the object's descendants. A bone the playing clip leaves alone goes back to its
// rest (the pose it had when the animator first moved it), crossfaded like the
// others: nothing stays where an earlier clip left it, and a bone only the new clip
// moves eases in from where it stood. A time scale or `speed` of 0 holds the pose.
// Parameters keep their values while the object is hidden.
class Animator : public Component {
public:
    float speed = 1.0f;  // playback speed: 1 normal, 0.5 half, 0 holds (negative counts as 0)

    Animator();

    // Gives the animator its state machine: parameters take the controller's starting values,
    // the override set is dropped and play starts over at the next update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Clip replacements by name (null removes them). The parameters and the clip playing stay.
    void SetOverrideController(std::shared_ptr<AnimatorOverrideController> overrides);
    const std::shared_ptr<AnimatorOverrideController>& overrideController() const { return overrides_; }

    // Integer parameters by name. Setting one the controller does not declare logs a warning
    // (once per name) and stores it anyway. Reading an unknown one gives 0.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const { return parameters_.GetInteger(name); }
    const AnimatorParameters& parameters() const { return parameters_; }

    // What plays: the clip name the rule chose at the last update ("" before the first),
    // the seconds of clip time played since it began, and the weight of the clip being faded
    // out (0 when no crossfade runs).
    const std::string& currentClipName() const { return currentName_; }
    float currentClipTime() const { return currentTime_; }
    float fadingOutWeight() const;

    // Finds the bones again (after the rig under the object changed); their poses then are their rest.
    void Rebind() {
        boneCache_.clear();
        applied_.clear();
    }

private:
    friend class AnimationSystem;
    void Advance(float gameDelta);  // one frame of `gameDelta` game seconds
    AnimationClipPtr Resolve(const std::string& clipName) const;
    void SwitchTo(const std::string& clipName);
    void Apply(const Pose& pose);
    Ref<GameObject> BoneNamed(BoneName name);  // found once under the object, then kept
    void Know(const Pose& pose);     // every bone the pose names is found, its rest taken before it moves
    void FillRest(Pose& pose) const;  // every known bone the pose leaves alone, at rest
    static constexpr size_t kRigBones = 32;  // room kept for the bones a pose names
    void WarnOnce(std::string_view what, std::string_view name);

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<AnimatorOverrideController> overrides_;
    AnimatorParameters parameters_;
    std::string currentName_;
    float currentTime_ = 0.0f;
    std::string previousName_;       // clip being faded out, "" when none
    float previousTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;       // clip seconds since the crossfade began
    float fadeLength_ = 0.0f;
    bool chosenOnce_ = false;
    Pose pose_;        // this frame's, kept so refilling it allocates nothing
    Pose fadingPose_;  // the clip being faded out, likewise
    // Bones by name, as first looked up (a null handle: no bone of that name); with the lists
    // below, sized at construction for a whole rig, so playing allocates nothing.
    struct NamedBone {
        BoneName name;
        Ref<GameObject> bone;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};  // its local pose when first found
        glm::vec3 restPosition{0.0f};
        bool moved = false;  // some clip set its position: the rest puts that back too
    };
    std::vector<NamedBone> boneCache_;
    NamedBone& Known(BoneName name);  // its entry in the cache, looked up under the object the first time
    // The bone each entry of the last applied pose went to, by entry: a pose filled in the
    // same order each frame finds its bones without a search.
    struct Applied {
        BoneName name;
        Ref<GameObject> bone;
        bool known = false;
    };
    std::vector<Applied> applied_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace hl
