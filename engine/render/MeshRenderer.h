#pragma once
#include <vector>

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
    // The same submeshes in fewer triangles, drawn instead of `mesh` while `farHeight` world units
    // at the object's origin show shorter than RenderSettings::farMeshScreenShare of the screen's
    // height (null: `mesh` always). Parts of one figure share one origin and height, so they switch together.
    MeshPtr farMesh;
    float farHeight = 1.0f;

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
