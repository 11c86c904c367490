#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class SkinnedMeshRenderer;
class MeshCollider;
}  // namespace hl
class RandomMaterialControl;

// One garment object on a model (worn garment, drag copy or underwear piece). A model
// wears it while its object is shown; `isActive` mirrors that. Its life cycle is in
// game/dressing/Clothes.cpp.
class Clothes : public hl::Component {
public:
    static constexpr float kColliderRefreshDelay = 0.5f;  // seconds after the first frame, dressing stage only

    bool isActive = false;                      // worn; follows the object's enabled state, also set by the generator
    float scale = 1.0f;                         // uniform local scale a drag copy takes
    hl::Ref<hl::SkinnedMeshRenderer> meshRenderer;  // own renderer for ordinary garments, editor-set for cloth
    hl::Ref<hl::MeshCollider> collider;         // touch shape, found like `meshRenderer`
    bool isCloth = false;                       // keeps its editor mesh and shape; never rebuilt
    glm::vec3 firstPos{0.0f};                   // local position at creation; released drag copies return here
    hl::Ref<RandomMaterialControl> randomMaterialControl;  // colourways; none on accessories and hair

    // Bakes the posed mesh into the touch shape so touches hit the garment as it hangs.
    void UpdateCollider();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
