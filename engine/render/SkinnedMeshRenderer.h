#pragma once
#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"

namespace hl {

// A mesh deformed by a bone hierarchy and blend shapes. Bones are objects of
// the character's rig; their current world pose (relative to this renderer's
// object) poses the mesh. Blend-shape weights run from 0 to 100.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::vector<Ref<GameObject>> bones;        // index = Mesh::BoneWeights::bone
    std::vector<float> blendShapeWeights;      // one per blend shape of the mesh

    float GetBlendShapeWeight(size_t i) const { return i < blendShapeWeights.size() ? blendShapeWeights[i] : 0.0f; }
    void SetBlendShapeWeight(size_t i, float weight);
    // Whether any blend shape of the mesh is weighted now.
    bool HasBlendShapeWeight() const;
    // The posed mesh in this renderer's local space (blend shapes, then skinning): what a touch shape is baked from.
    void BakeMesh(Mesh& out) const;
    // Only the positions of the posed mesh (BakeMesh's), into `out`'s storage (empty without a mesh).
    void BakePositions(std::vector<glm::vec3>& out) const;
    // Per bone, the matrix carrying a rest-space vertex to this renderer's local space (identity for a missing
    // bone): what the vertex shader poses with. Empty when the mesh has no skin or the renderer no bones.
    void PoseMatrices(std::vector<glm::mat4>& out) const;
    // Bounds of the posed mesh in local space from matrices of PoseMatrices, without building it.
    std::pair<glm::vec3, glm::vec3> PosedBounds(const std::vector<glm::mat4>& matrices) const;

private:
    glm::vec3 PosedPosition(size_t vertex, const std::vector<glm::mat4>& matrices) const;
};

}  // namespace hl
