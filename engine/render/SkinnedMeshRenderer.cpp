#include "engine/render/SkinnedMeshRenderer.h"

namespace hl {

void SkinnedMeshRenderer::SetBlendShapeWeight(size_t i, float weight) {
    if (i >= blendShapeWeights.size()) blendShapeWeights.resize(i + 1, 0.0f);
    blendShapeWeights[i] = weight;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!mesh) {
        out = Mesh{};
        return;
    }
    // Assigned field by field, so a mesh baked into again reuses its storage.
    const Mesh& src = *mesh;
    out.name = src.name;
    out.submeshes = src.submeshes;
    out.uvs = src.uvs;
    out.positions = src.positions;
    out.skin.clear();
    out.blendShapes.clear();
    out.bindPoses.clear();
    for (size_t s = 0; s < src.blendShapes.size(); ++s) {
        const float w = GetBlendShapeWeight(s) / 100.0f;
        if (w == 0.0f) continue;
        const auto& deltas = src.blendShapes[s].positionDeltas;
        for (size_t v = 0; v < out.positions.size() && v < deltas.size(); ++v) out.positions[v] += deltas[v] * w;
    }
    if (!src.skin.empty() && !bones.empty()) {
        const glm::mat4 toLocal = transform().worldToLocalMatrix();
        static thread_local std::vector<glm::mat4> skinning;  // kept: posing runs every frame
        skinning.assign(bones.size(), glm::mat4(1.0f));
        for (size_t b = 0; b < bones.size(); ++b) {
            const GameObject* bone = bones[b].get();
            const glm::mat4 bind = b < src.bindPoses.size() ? src.bindPoses[b] : glm::mat4(1.0f);
            skinning[b] = bone ? toLocal * bone->transform().localToWorldMatrix() * bind : glm::mat4(1.0f);
        }
        for (size_t v = 0; v < out.positions.size() && v < src.skin.size(); ++v) {
            const auto& sw = src.skin[v];
            glm::vec4 p(0.0f);
            for (int k = 0; k < 4; ++k)
                if (sw.weight[k] > 0.0f && sw.bone[k] < skinning.size())
                    p += sw.weight[k] * (skinning[sw.bone[k]] * glm::vec4(out.positions[v], 1.0f));
            out.positions[v] = glm::vec3(p);
        }
    }
    out.RecalculateNormals();
}

}  // namespace hl
