#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class SkinnedMeshRenderer;
}

// A model's body colours: skin, lipstick, eyes and hair. The chosen set lives in
// `activeMaterials`, which a later stage's model adopts (shares) to keep her looks.
class MaterialControl : public hl::Component {
public:
    struct ActiveMaterials {
        hl::MaterialPtr activeHairMat, activeEyeMat, activeSkinMat, activeLipstickMat;
    };

    hl::Ref<hl::SkinnedMeshRenderer> eyeMesh;
    std::vector<hl::MaterialPtr> eyes;
    hl::Ref<hl::SkinnedMeshRenderer> bodyMesh;  // slots: skin, lipstick, black, black
    std::vector<hl::MaterialPtr> lipsticks;
    std::vector<hl::MaterialPtr> skins;
    std::vector<hl::Ref<hl::SkinnedMeshRenderer>> listOfHairMesh;  // one material each
    std::vector<hl::MaterialPtr> hairs;
    hl::MaterialPtr black;
    std::shared_ptr<ActiveMaterials> activeMaterials = std::make_shared<ActiveMaterials>();

    // Draws eyes, then skin, lipstick and hair, and shows them.
    void SetMaterials();
    void SetEyes();
    void SetBody();
    // Shows the record as it stands, drawing nothing.
    void SetMaterialAgain();

private:
    void ShowBody() const;
    void ShowHair() const;
    void ShowEyes() const;
};
