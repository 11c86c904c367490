/*
 * Draws a character's eye, skin, lipstick and hair materials and puts them on its meshes. The
 * draws are kept in activeMaterials, which the Show methods read, so a look can be put back later
 * without drawing again.
 */
#include "game/dressing/MaterialControl.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Random.h"

namespace {

// Indexes into the body mesh's material list, so they must match its slot order.
enum BodySlot : size_t { kSkinSlot = 0, kLipstickSlot = 1, kFirstBlackSlot = 2, kSecondBlackSlot = 3 };

// An entry drawn from the shared generator; an empty list gives none and draws nothing.
hl::MaterialPtr Pick(const std::vector<hl::MaterialPtr>& choices) {
    if (choices.empty()) return nullptr;
    // The upper bound is excluded: three choices give index 0, 1 or 2.
    return choices[static_cast<size_t>(hl::Random::Range(0, static_cast<int32_t>(choices.size())))];
}

// A null material, as an empty list yields, leaves the slot showing what it had.
void ShowIfSet(hl::SkinnedMeshRenderer& renderer, size_t slot, const hl::MaterialPtr& material) {
    if (material) renderer.SetSharedMaterial(slot, material);
}

}  // namespace

void MaterialControl::SetMaterials() {
    SetEyes();
    SetBody();
}

void MaterialControl::SetEyes() {
    activeMaterials->activeEyeMat = Pick(eyes);
    ShowEyes();
}

void MaterialControl::SetBody() {
    // Each draw advances the shared generator, so reordering these changes the look a given seed
    // produces.
    activeMaterials->activeSkinMat = Pick(skins);
    activeMaterials->activeLipstickMat = Pick(lipsticks);
    activeMaterials->activeHairMat = Pick(hairs);
    ShowBody();
    ShowHair();
}

// Touches no random state, so later draws are unaffected.
void MaterialControl::SetMaterialAgain() {
    ShowHair();
    ShowBody();
    ShowEyes();
}

void MaterialControl::ShowBody() const {
    hl::SkinnedMeshRenderer* body = bodyMesh.get();
    if (!body) return;
    ShowIfSet(*body, kSkinSlot, activeMaterials->activeSkinMat);
    ShowIfSet(*body, kLipstickSlot, activeMaterials->activeLipstickMat);
    ShowIfSet(*body, kFirstBlackSlot, black);
    ShowIfSet(*body, kSecondBlackSlot, black);
}

void MaterialControl::ShowHair() const {
    for (const hl::Ref<hl::SkinnedMeshRenderer>& hair : listOfHairMesh)
        if (hl::SkinnedMeshRenderer* h = hair.get()) ShowIfSet(*h, 0, activeMaterials->activeHairMat);
}

void MaterialControl::ShowEyes() const {
    if (hl::SkinnedMeshRenderer* e = eyeMesh.get()) ShowIfSet(*e, 0, activeMaterials->activeEyeMat);
}
