/*
 * Registers the handler on Awake and gives out its id pools by reference, so whatever a caller
 * adds or removes changes the pool itself.
 */
#include "game/dressing/AccuracyRateHandler.h"

#include "engine/runtime/World.h"

void AccuracyRateHandler::Awake() { ClaimInstance(); }

std::vector<int32_t>& AccuracyRateHandler::Pool(ClothesCategory c) {
    switch (c) {
        case ClothesCategory::Bottom: return allBottomIds;
        case ClothesCategory::Outwear: return allOutWearIds;
        case ClothesCategory::Shoes: return allShoesIds;
        case ClothesCategory::Top: return allTopIds;
        case ClothesCategory::Accessories:
        case ClothesCategory::Hair: break;
    }
    return allAccessoriesIds;
}

// The socks list must be emptied along with the accessories, as it repeats ids found there.
void AccuracyRateHandler::ClearPools() {
    allAccessoriesIds.clear();
    allBottomIds.clear();
    allTopIds.clear();
    allOutWearIds.clear();
    allShoesIds.clear();
    allSocksIds.clear();
}
