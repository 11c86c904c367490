/*
 * Keeps two views of a garment's colourway in step: the index list and the materials on its
 * renderer. A draw writes both, the show calls go from list to renderer, and GetActiveMatId goes
 * back from renderer to list by comparing material names. The list is only changed in place, since
 * another garment may hold the same one, and its position i stands for material slot i.
 */
#include "game/dressing/RandomMaterialControl.h"

#include <string_view>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Random.h"
#include "game/core/Clothes.h"

namespace {

constexpr std::string_view kInstanceSuffix = " (Instance)";

// A shown material is a variant itself, or a renderer's copy of it (same name, or
// the name with the copy suffix).
bool Shows(const hl::Material& shown, const hl::Material& variant) {
    const std::string_view name = shown.name;
    if (name == variant.name) return true;
    // The length check makes the match exact: "Red (Instance)" is 3 + 11 = 14 characters and
    // matches "Red", while "Red Dark (Instance)" starts and ends right but is too long.
    return name.size() == variant.name.size() + kInstanceSuffix.size() && name.starts_with(variant.name) &&
           name.ends_with(kInstanceSuffix);
}

bool ShownAnywhere(const hl::SkinnedMeshRenderer& renderer, const hl::Material& variant) {
    for (const hl::MaterialPtr& shown : renderer.sharedMaterials())
        if (shown && Shows(*shown, variant)) return true;
    return false;
}

}  // namespace

std::shared_ptr<std::vector<int32_t>> RandomMaterialControl::IdsOf(const Clothes* garment) {
    if (garment == nullptr) return nullptr;
    const RandomMaterialControl* colourways = garment->randomMaterialControl.get();
    return colourways ? colourways->materialIds : nullptr;
}

void RandomMaterialControl::SetRandomMat() {
    hl::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.get();
    if (!renderer || materialControls.empty()) return;
    const int32_t variant = hl::Random::Range(0, static_cast<int32_t>(materialControls[0].materials.size()));
    for (size_t slot = 0; slot < materialControls.size(); ++slot) {
        const auto& variants = materialControls[slot].materials;
        if (static_cast<size_t>(variant) < variants.size()) renderer->SetSharedMaterial(slot, variants[variant]);
        // The index is recorded even when a slot has too few variants to show it. Positions equal
        // slots only if the list was empty before: two slots and a draw of 1 give [1, 1].
        materialIds->push_back(variant);
    }
}

void RandomMaterialControl::SetOriginalMat() {
    if (!skinnedMeshRenderer || materialIds->empty()) return;
    ShowIds();
}

void RandomMaterialControl::SetRuntimeChangeMat() {
    if (!skinnedMeshRenderer || materialIds->empty()) return;
    if (!IdsFitSlots()) {
        GetActiveMatId();
        // A derived list that still misses a slot names what is shown already.
        if (!IdsFitSlots()) return;
    }
    ShowIds();
}

void RandomMaterialControl::GetActiveMatId() {
    const hl::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.get();
    if (!renderer) return;
    // Emptied in place, so a garment sharing this list sees the rebuilt ids too.
    materialIds->clear();
    for (const MaterialControl& slot : materialControls) {
        for (size_t j = 0; j < slot.materials.size(); ++j) {
            if (slot.materials[j] && ShownAnywhere(*renderer, *slot.materials[j])) {
                materialIds->push_back(static_cast<int32_t>(j));
                break;
            }
        }
    }
}

bool RandomMaterialControl::IdsFitSlots() const {
    // Too short a list fails, which catches a derived list that skipped a slot; surplus ids are
    // accepted, because ShowIds stops at the last slot.
    if (materialIds->size() < materialControls.size()) return false;
    for (size_t slot = 0; slot < materialControls.size(); ++slot) {
        const int32_t id = (*materialIds)[slot];
        if (id < 0 || static_cast<size_t>(id) >= materialControls[slot].materials.size()) return false;
    }
    return true;
}

void RandomMaterialControl::ShowIds() {
    hl::SkinnedMeshRenderer& renderer = *skinnedMeshRenderer;
    for (size_t slot = 0; slot < materialControls.size() && slot < materialIds->size(); ++slot) {
        const int32_t id = (*materialIds)[slot];
        const auto& variants = materialControls[slot].materials;
        if (id >= 0 && static_cast<size_t>(id) < variants.size()) renderer.SetSharedMaterial(slot, variants[id]);
    }
}
