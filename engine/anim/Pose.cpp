#include "engine/anim/Pose.h"

#include "engine/runtime/Transform.h"

namespace hl {

void Pose::SetRotation(std::string_view bone, const glm::quat& localRotation) {
    auto it = bones_.find(bone);
    if (it == bones_.end()) it = bones_.emplace(std::string(bone), Bone{}).first;
    it->second.rotation = glm::normalize(localRotation);
}

void Pose::SetEulerAngles(std::string_view bone, const glm::vec3& degrees) {
    SetRotation(bone, Transform::QuatFromEuler(degrees));
}

void Pose::SetPosition(std::string_view bone, const glm::vec3& localPosition) {
    auto it = bones_.find(bone);
    if (it == bones_.end()) it = bones_.emplace(std::string(bone), Bone{}).first;
    it->second.position = localPosition;
    it->second.hasPosition = true;
}

const Pose::Bone* Pose::Find(std::string_view bone) const {
    const auto it = bones_.find(bone);
    return it == bones_.end() ? nullptr : &it->second;
}

Pose Pose::Blend(const Pose& from, const Pose& to, float t) {
    Pose out = from;
    for (const auto& [name, target] : to.bones_) {
        auto it = out.bones_.find(name);
        if (it == out.bones_.end()) {
            out.bones_.emplace(name, target);
            continue;
        }
        Bone& b = it->second;
        b.rotation = glm::slerp(b.rotation, target.rotation, t);
        if (b.hasPosition && target.hasPosition)
            b.position = glm::mix(b.position, target.position, t);
        else if (target.hasPosition)
            b = Bone{b.rotation, target.position, true};
    }
    return out;
}

}  // namespace hl
