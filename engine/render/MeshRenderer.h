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
