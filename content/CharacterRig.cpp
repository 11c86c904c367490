/*
 * Keeps the rest skeleton in one table of parents and local offsets. RestPosition sums offsets up
 * the parent chain, BindPoses negates those sums, and Build turns the same table into game
 * objects, so skinning and live bones start from one pose.
 */
#include "content/CharacterRig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

struct BoneInfo {
    std::string_view name;
    CharacterRig::Bone parent;
    glm::vec3 local;
};

constexpr float kShoulderX = 0.19f;
constexpr float kHipX = 0.09f;

// Indexed by Bone, so rows must keep the enum's order. A row left out still compiles, leaving the
// last one with an empty name and a zero offset.
const std::array<BoneInfo, CharacterRig::kBoneCount> kBones = {{
    {"Hips", CharacterRig::Hips, {0.0f, 0.95f, 0.0f}},
    {"Spine", CharacterRig::Hips, {0.0f, 0.12f, 0.0f}},
    {"Chest", CharacterRig::Spine, {0.0f, 0.20f, 0.0f}},
    {"Neck", CharacterRig::Chest, {0.0f, 0.21f, 0.0f}},
    {"Head", CharacterRig::Neck, {0.0f, 0.08f, 0.0f}},
    {"UpperArm.L", CharacterRig::Chest, {-kShoulderX, 0.15f, 0.0f}},
    {"LowerArm.L", CharacterRig::UpperArmL, {-0.01f, -0.28f, 0.0f}},
    {"Hand.L", CharacterRig::LowerArmL, {-0.005f, -0.25f, 0.0f}},
    {"UpperArm.R", CharacterRig::Chest, {kShoulderX, 0.15f, 0.0f}},
    {"LowerArm.R", CharacterRig::UpperArmR, {0.01f, -0.28f, 0.0f}},
    {"Hand.R", CharacterRig::LowerArmR, {0.005f, -0.25f, 0.0f}},
    {"UpperLeg.L", CharacterRig::Hips, {-kHipX, -0.05f, 0.0f}},
    {"LowerLeg.L", CharacterRig::UpperLegL, {0.0f, -0.43f, 0.0f}},
    {"Foot.L", CharacterRig::LowerLegL, {0.0f, -0.41f, 0.0f}},
    {"UpperLeg.R", CharacterRig::Hips, {kHipX, -0.05f, 0.0f}},
    {"LowerLeg.R", CharacterRig::UpperLegR, {0.0f, -0.43f, 0.0f}},
    {"Foot.R", CharacterRig::LowerLegR, {0.0f, -0.41f, 0.0f}},
    {"Skirt.Front", CharacterRig::Hips, {0.0f, -0.05f, 0.0f}},
    {"Skirt.Back", CharacterRig::Hips, {0.0f, -0.05f, 0.0f}},
}};

}  // namespace

std::string_view CharacterRig::Name(Bone b) { return kBones[b].name; }
CharacterRig::Bone CharacterRig::Parent(Bone b) { return kBones[b].parent; }
glm::vec3 CharacterRig::LocalRest(Bone b) { return kBones[b].local; }

glm::vec3 CharacterRig::RestPosition(Bone b) {
    glm::vec3 p = kBones[b].local;
    // Hips is its own parent, so the walk has to stop there. For Head, y is 0.08 + 0.21 + 0.20 +
    // 0.12 + 0.95 = 1.56.
    for (Bone at = b; at != Hips; at = kBones[at].parent) p += kBones[kBones[at].parent].local;
    return p;
}

// The rest pose has no rotation or scale, so each inverse is a plain translation.
std::vector<glm::mat4> CharacterRig::BindPoses() {
    std::vector<glm::mat4> out;
    for (uint8_t b = 0; b < kBoneCount; ++b)
        out.push_back(glm::translate(glm::mat4(1.0f), -RestPosition(static_cast<Bone>(b))));
    return out;
}

std::vector<hl::Ref<hl::GameObject>> CharacterRig::Build(hl::GameObject& visualRoot) {
    std::vector<hl::Ref<hl::GameObject>> bones(kBoneCount);
    for (uint8_t b = 0; b < kBoneCount; ++b) {
        const BoneInfo& info = kBones[b];
        // A parent must precede its children in the enum, or its slot here would still be empty.
        hl::Transform* parent = b == Hips ? &visualRoot.transform() : &bones[info.parent]->transform();
        hl::GameObject& bone = hl::GameObject::Create(std::string(info.name), parent);
        bone.transform().SetLocalPosition(info.local);
        bones[b] = hl::Ref<hl::GameObject>(&bone);
    }
    return bones;
}
