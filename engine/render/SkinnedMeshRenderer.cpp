/*
 * Poses a mesh on the CPU. PoseMatrices turns the bones' current transforms into one matrix each;
 * PosedPosition applies the weighted blend shapes to one vertex, then those matrices.
 * BakePositions and PosedBounds run it over the whole mesh, and BakeMesh adds the remaining mesh
 * data. An empty matrix list leaves vertices blended but unskinned.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace hl {

void SkinnedMeshRenderer::SetBlendShapeWeight(size_t i, float weight) {
    // Grows the list with zero weights up to i: setting index 3 on an empty list makes four
    // entries.
    if (i >= blendShapeWeights.size()) blendShapeWeights.resize(i + 1, 0.0f);
    blendShapeWeights[i] = weight;
}

bool SkinnedMeshRenderer::HasBlendShapeWeight() const {
    if (!mesh) return false;
    for (size_t s = 0; s < mesh->blendShapes.size(); ++s)
        if (GetBlendShapeWeight(s) != 0.0f) return true;
    return false;
}

void SkinnedMeshRenderer::PoseMatrices(std::vector<glm::mat4>& out) const {
    out.clear();
    if (!mesh || mesh->skin.empty() || bones.empty()) return;
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    out.resize(bones.size());
    for (size_t b = 0; b < bones.size(); ++b) {
        const GameObject* bone = bones[b].get();
        const glm::mat4 bind = b < mesh->bindPoses.size() ? mesh->bindPoses[b] : glm::mat4(1.0f);
        // Applied right to left: the bind matrix into the bone's space, the bone out to the world,
        // then into this renderer's space.
        out[b] = bone ? toLocal * bone->transform().localToWorldMatrix() * bind : glm::mat4(1.0f);
    }
}

// Needs a mesh and a v within its positions; callers check both.
glm::vec3 SkinnedMeshRenderer::PosedPosition(size_t v, const std::vector<glm::mat4>& matrices) const {
    const Mesh& src = *mesh;
    glm::vec3 rest = src.positions[v];
    for (size_t s = 0; s < src.blendShapes.size(); ++s) {
        // Weights are percentages and are not clamped: 50 adds half of each delta.
        const float w = GetBlendShapeWeight(s) / 100.0f;
        const auto& deltas = src.blendShapes[s].positionDeltas;
        if (w != 0.0f && v < deltas.size()) rest += deltas[v] * w;
    }
    if (matrices.empty() || v >= src.skin.size()) return rest;
    const auto& sw = src.skin[v];
    glm::vec4 p(0.0f);
    // Weights are not renormalised, so those of the bones in range must sum to 1; a sum of 0.5
    // would halve the position.
    for (int k = 0; k < 4; ++k)
        if (sw.weight[k] > 0.0f && sw.bone[k] < matrices.size())
            p += sw.weight[k] * (matrices[sw.bone[k]] * glm::vec4(rest, 1.0f));
    return glm::vec3(p);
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
    out.sidesMarked = src.sidesMarked;
    out.openRanges = src.openRanges;
    out.uvs = src.uvs;
    // The positions are already posed, so keeping the skin or blend shapes would let them deform
    // the result twice.
    out.skin.clear();
    out.blendShapes.clear();
    out.bindPoses.clear();
    BakePositions(out.positions);
    out.RecalculateNormals();
}

void SkinnedMeshRenderer::BakePositions(std::vector<glm::vec3>& out) const {
    if (!mesh) {
        out.clear();
        return;
    }
    static thread_local std::vector<glm::mat4> matrices;  // kept: posing runs every frame
    PoseMatrices(matrices);
    out.resize(mesh->positions.size());
    for (size_t v = 0; v < out.size(); ++v) out[v] = PosedPosition(v, matrices);
}

std::pair<glm::vec3, glm::vec3> SkinnedMeshRenderer::PosedBounds(const std::vector<glm::mat4>& matrices) const {
    if (!mesh || mesh->positions.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t v = 0; v < mesh->positions.size(); ++v) {
        const glm::vec3 p = PosedPosition(v, matrices);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

}  // namespace hl
