#pragma once
#include <vector>

#include "engine/render/DetailLevel.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"

namespace hl {

// Draws a mesh at its object's transform, submesh i with material slot i.
// Materials are shared between renderers until `material(i)` asks for the
// renderer's own copy (then colour changes touch only this renderer).
class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    bool castShadowBlob = false;  // draws a soft round shadow on the ground below the object
    // A floor the rest of the scene stands on: drawn after the other opaque meshes, whatever its
    // distance, so what stands on it has hidden its pixels before they are shaded.
    bool ground = false;
    // Coarser stand-ins of `mesh` (null: `mesh` always). The renderer draws the coarsest whose error
    // shows under RenderSettings::detailPixels on screen, judged where the sphere around `detailCentre`
    // (local) of `detailRadius` comes nearest the camera. Parts of one figure share the sphere and the
    // errors of their levels, so they switch together.
    DetailLevelsPtr detailLevels;
    glm::vec3 detailCentre{0.0f};
    float detailRadius = 0.0f;

    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // Slot i's material, copied for this renderer on first use; null past the end.
    Material* material(size_t slot);
    void SetSharedMaterial(size_t slot, MaterialPtr m);

protected:
    std::vector<MaterialPtr> materials_;
    std::vector<bool> ownCopy_;
};

}  // namespace hl
