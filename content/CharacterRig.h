#pragma once
#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/GameObject.h"

// The small bone hierarchy every character shares. Rest pose: standing, arms down,
// facing +z, feet on y = 0, about 1.75 units tall. Mesh positions are authored in
// this rest space (the space of the character's visual root).
class CharacterRig {
public:
    enum Bone : uint8_t {
        Hips, Spine, Chest, Neck, Head,
        UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR,
        UpperLegL, LowerLegL, FootL, UpperLegR, LowerLegR, FootR,
        SkirtFront, SkirtBack,  // under the hips, where the legs hinge: moved forward and back by the clips
                                // as far as the stride needs, so long cloth clears the legs
        kBoneCount
    };

    // How far below the skirt bones cloth follows them fully: at depth d a skirt bone's
    // offset moves the cloth by offset × d / kSkirtDepth.
    static constexpr float kSkirtDepth = 0.85f;

    static std::string_view Name(Bone b);
    static Bone Parent(Bone b);                 // Hips is its own parent
    static glm::vec3 LocalRest(Bone b);         // rest position relative to the parent bone
    static glm::vec3 RestPosition(Bone b);      // rest position in the character's space
    // Inverse bind matrices, one per bone, for meshes authored in rest space.
    static std::vector<glm::mat4> BindPoses();

    // Creates the bone objects under `visualRoot`; returns them indexed by Bone.
    static std::vector<hl::Ref<hl::GameObject>> Build(hl::GameObject& visualRoot);
};
