/*
 * Keeps a material list and a parallel flag per slot, so that material() clones a slot's shared
 * material on the first request and returns that same clone afterwards, until a Set call replaces
 * it.
 */
#include "engine/render/MeshRenderer.h"

namespace hl {

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownCopy_.assign(materials_.size(), false);
}

void MeshRenderer::SetSharedMaterial(size_t slot, MaterialPtr m) {
    if (slot >= materials_.size()) {
        // Slots skipped by this growth stay null, and material() answers null for them.
        materials_.resize(slot + 1);
        ownCopy_.resize(slot + 1, false);
    }
    materials_[slot] = std::move(m);
    ownCopy_[slot] = false;
}

Material* MeshRenderer::material(size_t slot) {
    if (slot >= materials_.size() || !materials_[slot]) return nullptr;
    if (!ownCopy_[slot]) {
        materials_[slot] = std::make_shared<Material>(*materials_[slot]);
        ownCopy_[slot] = true;
    }
    return materials_[slot].get();
}

}  // namespace hl
