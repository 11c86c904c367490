#pragma once
#include <string>
#include <vector>

#include "content/ModelPrefab.h"
#include "content/OutfitObjects.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/RandomMaterialControl.h"

namespace hl::test {

// Models as the dressing room hands them to the runway: dressed, under a fresh
// registry, with the outfit generator holding the average accuracy in percent.
struct DressedModels {
    // What dressed model i wears: bottom i, top i (none on every third model), shoes i + 1,
    // each in colourway i + 1 of its slots.
    static int32_t BottomOf(int i) { return i % 9; }
    static int32_t TopOf(int i) { return i % 7; }
    static bool WearsTop(int i) { return i % 3 != 2; }
    static int32_t ColourwayOf(int i) { return i + 1; }

    static std::vector<AnotherModel*> Hire(int count, float accuracyPercent = 0.0f) {
        World::BuildScope scope;
        GameObject& registryObject = BuildAnotherModelManager();
        ClothesManager& generator = BuildClothesManager();
        generator.score = accuracyPercent;
        std::vector<AnotherModel*> dressed;
        for (int i = 0; i < count; ++i) {
            ModelPrefab::Options options;
            options.priceTag = false;
            options.navigation = false;
            AnotherModel& model = ModelPrefab::Build(GarmentCatalogue::Default(), "Dressed " + std::to_string(i),
                                                     &registryObject.transform(), options);
            auto& ids = *model.forClothesId;
            ids.bottomIds = {BottomOf(i)};
            ids.ShoesIds = {(i + 1) % 9};
            if (WearsTop(i)) ids.TopIds = {TopOf(i)};
            model.OpenClothes();
            for (ClothesCategory c : {ClothesCategory::Bottom, ClothesCategory::Top, ClothesCategory::Shoes})
                for (int32_t id : ids.Ids(c)) {
                    RandomMaterialControl& colours = *model.GarmentById(c, id)->randomMaterialControl;
                    colours.materialIds->assign(colours.materialControls.size(), ColourwayOf(i));
                }
            dressed.push_back(&model);
        }
        auto& registry = *registryObject.GetComponent<AnotherModelManager>();
        for (AnotherModel* model : dressed) registry.activeAnotherModels.emplace_back(model);
        return dressed;
    }
};

}  // namespace hl::test
