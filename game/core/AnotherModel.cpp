/*
 * Converts an outfit between garments on show and lists of positions. SetAllIds writes the
 * positions of active garments into forClothesId, and OpenClothes shows the garments found at the
 * positions held there. Both reach the per-category lists through List and Ids, so a new category
 * has to be added to both switches.
 */
#include "game/core/AnotherModel.h"

#include <algorithm>

#include "game/core/Clothes.h"

namespace {

// Each category fills its own id list, so this order does not affect the result, but a category
// left out here would be cleared by SetAllIds and never recorded.
constexpr ClothesCategory kRecordOrder[] = {ClothesCategory::Accessories, ClothesCategory::Bottom,
                                            ClothesCategory::Shoes,       ClothesCategory::Top,
                                            ClothesCategory::Outwear,     ClothesCategory::Hair};

}  // namespace

AnotherModel::GarmentList& AnotherModel::ForClothes::List(ClothesCategory c) {
    // The const overload holds the only switch; casting the const away again is legal because this
    // object is non-const here.
    return const_cast<GarmentList&>(std::as_const(*this).List(c));
}

const AnotherModel::GarmentList& AnotherModel::ForClothes::List(ClothesCategory c) const {
    switch (c) {
        case ClothesCategory::Accessories: return listOfAccessories;
        case ClothesCategory::Bottom: return listOfBottom;
        case ClothesCategory::Outwear: return listOfOutwear;
        case ClothesCategory::Shoes: return listOfShoes;
        case ClothesCategory::Top: return listOfTop;
        case ClothesCategory::Hair: break;
    }
    return listOfHair;
}

AnotherModel::IdList& AnotherModel::ForClothesId::Ids(ClothesCategory c) {
    return const_cast<IdList&>(std::as_const(*this).Ids(c));
}

const AnotherModel::IdList& AnotherModel::ForClothesId::Ids(ClothesCategory c) const {
    switch (c) {
        case ClothesCategory::Accessories: return accessoriesIds;
        case ClothesCategory::Bottom: return bottomIds;
        case ClothesCategory::Outwear: return OutwearIds;
        case ClothesCategory::Shoes: return ShoesIds;
        case ClothesCategory::Top: return TopIds;
        case ClothesCategory::Hair: break;
    }
    return HairIds;
}

Clothes* AnotherModel::GarmentById(ClothesCategory c, int32_t id) const {
    const GarmentList& list = forClothes.List(c);
    // Ids can come from another model's record, so both ends are checked: with 3 garments, 0 to 2
    // pass while -1 and 3 give null.
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
    return list[static_cast<size_t>(id)].get();
}

Clothes* AnotherModel::GarmentByName(ClothesCategory c, std::string_view name) const {
    for (const hl::Ref<Clothes>& garment : forClothes.List(c))
        if (Clothes* g = garment.get(); g && g->gameObject().name == name) return g;
    return nullptr;
}

int32_t AnotherModel::IdOf(ClothesCategory c, const Clothes& garment) const {
    const GarmentList& list = forClothes.List(c);
    // Compares object addresses, so two garments sharing a name still have separate positions.
    const auto it = std::find_if(list.begin(), list.end(), [&](const hl::Ref<Clothes>& g) { return g.get() == &garment; });
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void AnotherModel::OpenClothes() {
    // This method hides only underwear; a garment already on show but absent from the record stays
    // on show.
    for (const hl::Ref<Clothes>& piece : underWear)
        if (Clothes* p = piece.get()) p->gameObject().SetActive(false);
    for (ClothesCategory c : kAllClothesCategories)
        for (int32_t id : forClothesId->Ids(c))
            if (Clothes* garment = GarmentById(c, id)) garment->gameObject().SetActive(true);
}

void AnotherModel::SetAllIds() {
    // Empties the lists in place instead of replacing the record, so every holder of the shared
    // pointer sees the new outfit.
    for (ClothesCategory c : kAllClothesCategories) forClothesId->Ids(c).clear();
    for (ClothesCategory c : kRecordOrder) {
        const GarmentList& list = forClothes.List(c);
        IdList& ids = forClothesId->Ids(c);
        for (size_t i = 0; i < list.size(); ++i) {
            const Clothes* garment = list[i].get();
            if (!garment || !garment->isActive) continue;
            // A garment listed twice is one garment: record it once, at its first position.
            const int32_t first = IdOf(c, *garment);
            // For a list A, B, A with A worn, i = 0 records 0, while at i = 2 IdOf returns 0 again
            // and nothing is added.
            if (static_cast<size_t>(first) == i) ids.push_back(first);
        }
    }
}
