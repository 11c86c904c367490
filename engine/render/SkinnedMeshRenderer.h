#pragma once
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
    // The posed mesh in this renderer's local space (blend shapes, then skinning): what a touch shape is baked from.
    void BakeMesh(Mesh& out) const;
};

}  // namespace hl
