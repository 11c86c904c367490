#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DetailLevel.h"

// The levels of detail of the characters' meshes: every part of a figure is simplified to the
// same errors, so with one detail sphere for the whole figure all its parts switch together.
class CharacterDetail {
public:
    // Errors of the levels, units (a figure is 1.8 tall): each a little under twice the last.
    static constexpr std::array<float, 6> kErrors{0.004f, 0.008f, 0.016f, 0.032f, 0.064f, 0.128f};
    // How far a pose can carry a vertex from where it would be on another bone, per unit of weight
    // moved between them: an elbow's or a knee's reach at a bend.
    static constexpr float kSkinSpan = 0.1f;
    // The sphere around a figure in its rest space (feet on y = 0), arms and hair included.
    static constexpr glm::vec3 kCentre{0.0f, 0.9f, 0.0f};
    static constexpr float kRadius = 0.95f;

    // The levels of each mesh, built side by side on the machine's cores.
    static std::vector<hl::DetailLevelsPtr> Of(const std::vector<hl::MeshPtr>& meshes);
};
