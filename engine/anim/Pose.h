#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/BoneName.h"

namespace hl {

// Local transform values of named bones at one moment: what a clip samples and
// the animator writes onto the bone objects (found by name under the animator's
// object). A bone a pose leaves out keeps whatever it had. A pose cleared and filled
// again with the same bones in the same order (a clip sampled each frame) allocates nothing.
class Pose {
public:
    struct Bone {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation
        glm::vec3 position{0.0f};                    // local position; used only when hasPosition
        bool hasPosition = false;
    };
    struct Entry {
        BoneName name;
        Bone bone;
        // The last Euler angles set on this bone and their rotation: a clip that holds a joint
        // at the same angles frame after frame turns them into a rotation once.
        glm::vec3 lastDegrees{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool lastKnown = false;
    };

    // Bones by interned name (what clips sampled every frame use) or by text (looked up first).
    void SetRotation(BoneName bone, const glm::quat& localRotation);
    void SetEulerAngles(BoneName bone, const glm::vec3& degrees);  // same order as Transform's Euler angles
    void SetPosition(BoneName bone, const glm::vec3& localPosition);
    const Bone* Find(BoneName bone) const;  // null when the pose leaves the bone out
    void SetRotation(std::string_view bone, const glm::quat& localRotation) { SetRotation(BoneName(bone), localRotation); }
    void SetEulerAngles(std::string_view bone, const glm::vec3& degrees) { SetEulerAngles(BoneName(bone), degrees); }
    void SetPosition(std::string_view bone, const glm::vec3& localPosition) { SetPosition(BoneName(bone), localPosition); }
    const Bone* Find(std::string_view bone) const { return Find(BoneName(bone)); }
    size_t size() const { return size_; }            // bones held
    const Entry& entry(size_t i) const { return entries_[i]; }  // i < size(), in the order first set
    // Forgets every bone; keeps the storage (and the names) for the next fill.
    void Clear() { size_ = 0; }
    void Reserve(size_t bones) { entries_.reserve(bones); }  // room for that many bones before a fill allocates

    // Makes this pose the blend of `from` toward it by `t` (0 gives `from`, 1 leaves it as it
    // is); a bone only one of them holds is taken as it is.
    void BlendFrom(const Pose& from, float t);

private:
    Entry& Slot(BoneName bone);  // the bone's entry, added if the pose leaves it out
    size_t IndexOf(BoneName bone) const;  // among held and spare entries; entries_.size() if none

    std::vector<Entry> entries_;  // the first size_ are held, the rest spare; names are unique
    size_t size_ = 0;
    size_t last_ = 0;             // the entry touched last: a rotation and a position of one bone come together
};

}  // namespace hl
