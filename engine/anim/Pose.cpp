/*
 * Fills, searches and blends poses kept in one vector, where the first size_ entries are held and
 * the rest are spares from earlier fills. Every setter goes through Slot, which revives a spare or
 * appends an entry, so a refill in the same order needs no search. BlendFrom changes the pose in
 * place.
 */
#include "engine/anim/Pose.h"

#include <cstring>
#include <utility>

#include "engine/runtime/Transform.h"

namespace hl {

size_t Pose::IndexOf(BoneName bone) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == bone) return i;
    return entries_.size();
}

Pose::Entry& Pose::Slot(BoneName bone) {
    if (last_ < size_ && entries_[last_].name == bone) return entries_[last_];
    // The usual case: the spare entry next in line is the bone the last fill set next.
    size_t i = size_ < entries_.size() && entries_[size_].name == bone ? size_ : IndexOf(bone);
    if (i == entries_.size()) entries_.push_back({bone, Bone{}});
    if (i >= size_) {
        // The swap keeps held entries contiguous: with 2 held and the bone found at spare 4,
        // entries 2 and 4 trade places and size_ becomes 3.
        std::swap(entries_[i], entries_[size_]);
        i = size_++;
        // Only the bone values are reset; the entry's last Euler angles and rotation still match
        // each other, so they outlive Clear.
        entries_[i].bone = Bone{};
    }
    last_ = i;
    return entries_[i];
}

void Pose::SetRotation(BoneName bone, const glm::quat& localRotation) {
    Slot(bone).bone.rotation = glm::normalize(localRotation);
}

void Pose::SetEulerAngles(BoneName bone, const glm::vec3& degrees) {
    Entry& e = Slot(bone);
    // Compared bit for bit, so the kept rotation is exactly what the angles would give again.
    if (!e.lastKnown || std::memcmp(&e.lastDegrees, &degrees, sizeof degrees) != 0) {
        e.lastDegrees = degrees;
        e.lastRotation = glm::normalize(Transform::QuatFromEuler(degrees));
        e.lastKnown = true;
    }
    e.bone.rotation = e.lastRotation;
}

void Pose::SetPosition(BoneName bone, const glm::vec3& localPosition) {
    Bone& b = Slot(bone).bone;
    b.position = localPosition;
    b.hasPosition = true;
}

const Pose::Bone* Pose::Find(BoneName bone) const {
    const size_t i = IndexOf(bone);
    // A match at or past size_ is left over from an earlier fill, so it counts as absent.
    return i < size_ ? &entries_[i].bone : nullptr;
}

void Pose::BlendFrom(const Pose& from, float t) {
    const size_t ownBones = size_;
    for (size_t k = 0; k < from.size_; ++k) {
        const Entry& source = from.entries_[k];
        const size_t i = IndexOf(source.name);
        if (i >= ownBones) {
            Slot(source.name).bone = source.bone;  // only `from` holds it
            continue;
        }
        Bone& b = entries_[i].bone;
        const Bone target = b;
        b.rotation = glm::slerp(source.bone.rotation, target.rotation, t);
        // A position that only one side sets is taken whole, whatever t is.
        if (source.bone.hasPosition && target.hasPosition)
            b.position = glm::mix(source.bone.position, target.position, t);
        else if (!target.hasPosition)
            b.position = source.bone.position;
        b.hasPosition = source.bone.hasPosition || target.hasPosition;
    }
}

}  // namespace hl
