#include "game/dressing/AccuracyRateControl.h"

#include <algorithm>

#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/dressing/DressingStageController.h"

std::vector<int32_t>& AccuracyRateControl::ForClothesIdForAccuracyRate::Ids(ClothesCategory c) {
    return const_cast<std::vector<int32_t>&>(std::as_const(*this).Ids(c));
}

const std::vector<int32_t>& AccuracyRateControl::ForClothesIdForAccuracyRate::Ids(ClothesCategory c) const {
    switch (c) {
        case ClothesCategory::Bottom: return bottomIds;
        case ClothesCategory::Outwear: return OutwearIds;
        case ClothesCategory::Shoes: return ShoesIds;
        case ClothesCategory::Top: return topIds;
        case ClothesCategory::Accessories:
        case ClothesCategory::Hair: break;
    }
    return accessoriesIds;
}

void AccuracyRateControl::ForClothesIdForAccuracyRate::Clear() {
    accessoriesIds.clear();
    bottomIds.clear();
    OutwearIds.clear();
    ShoesIds.clear();
    topIds.clear();
}

void AccuracyRateControl::AddTarget(ClothesCategory c, int32_t id) {
    accuracyRateIds.Ids(c).push_back(id);
    maxCount += 1.0f;
}

void AccuracyRateControl::ClearTargets() {
    accuracyRateIds.Clear();
    maxCount = 0.0f;
}

void AccuracyRateControl::Check() {
    activeCount = 0.0f;
    const AnotherModel* model = anotherModel.get();
    if (model == nullptr) return;
    for (ClothesCategory c : kTargetCategories) {
        const std::vector<int32_t>& targets = accuracyRateIds.Ids(c);
        const AnotherModel::GarmentList& list = model->forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i) {
            const Clothes* garment = list[i].get();
            if (garment == nullptr || !garment->isActive) continue;
            if (std::find(targets.begin(), targets.end(), static_cast<int32_t>(i)) != targets.end()) activeCount += 1.0f;
        }
    }
}

void AccuracyRateControl::SetValue(float /*time*/) {
    if (!Part2Controller::AccuracyRateModeActive()) return;
    Check();
    score = maxCount > 0.0f ? activeCount / maxCount : 0.0f;
}
