/*
 * Dresses one model after another by handing over garment ids and body colours, opening her
 * clothes, and then matching the colourways of the bottoms, outwear, shoes and tops she wears. The
 * body colour record and the id lists are shared by pointer, so a later change made in place
 * through one model also reaches the other.
 */
#include "game/dressing/OutfitCopy.h"

#include "engine/runtime/GameObject.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/RandomMaterialControl.h"

namespace {

constexpr ClothesCategory kColourwayCategories[] = {ClothesCategory::Bottom, ClothesCategory::Outwear,
                                                    ClothesCategory::Shoes, ClothesCategory::Top};

// Each worn garment of the colourway categories on `slot` takes the colourway of the
// garment of the same id on `from`.
void CopyGarmentColourways(AnotherModel& slot, const AnotherModel& from) {
    for (ClothesCategory category : kColourwayCategories) {
        const AnotherModel::GarmentList& worn = slot.forClothes.List(category);
        for (size_t j = 0; j < worn.size(); ++j) {
            Clothes* garment = worn[j].get();
            if (garment == nullptr || !garment->isActive) continue;
            const Clothes* original = from.GarmentById(category, static_cast<int32_t>(j));
            RandomMaterialControl* colourways = garment->randomMaterialControl.get();
            if (original == nullptr || colourways == nullptr) continue;
            if (const RandomMaterialControl* source = original->randomMaterialControl.get()) {
                // Both garments now hold the same list, and SetOriginalMat shows it; a list that
                // is still empty leaves the materials as they are.
                colourways->materialIds = source->materialIds;
                colourways->SetOriginalMat();
            }
        }
    }
}

}  // namespace

void DressAs(AnotherModel& slot, const AnotherModel& dressed) {
    slot.forClothesId = dressed.forClothesId;
    MaterialControl* colours = slot.materialControl.get();
    if (const MaterialControl* source = dressed.materialControl.get(); colours != nullptr && source != nullptr) {
        colours->activeMaterials = source->activeMaterials;
        colours->SetMaterialAgain();
    }
    slot.OpenClothes();
    slot.gameObject().SetActive(true);
    // This comes last because the copy passes over garments whose isActive is false, so the worn
    // set has to be settled first.
    CopyGarmentColourways(slot, dressed);
}
