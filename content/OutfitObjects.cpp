/*
 * Creates the two manager objects of the outfit system, the first filled from a garment catalogue
 * and the second with no fields to set.
 */
#include "content/OutfitObjects.h"

#include "engine/runtime/World.h"
#include "game/core/AnotherModelManager.h"
#include "game/dressing/ClothesManager.h"

ClothesManager& BuildClothesManager(const GarmentCatalogue& catalogue) {
    // Holds back waking until the function returns, so the generator wakes with its counts and
    // sequences already written. Fields added later must also be set before the return.
    hl::World::BuildScope scope;
    hl::GameObject& object = hl::GameObject::Create("ClothesManager");
    auto& generator = object.AddComponent<ClothesManager>();
    generator.accessoriesCount = catalogue.Pool(ClothesCategory::Accessories);
    generator.bottomNumber = catalogue.Pool(ClothesCategory::Bottom);
    generator.OutwearNumber = catalogue.Pool(ClothesCategory::Outwear);
    generator.shoesNumber = catalogue.Pool(ClothesCategory::Shoes);
    generator.topNumber = catalogue.Pool(ClothesCategory::Top);
    generator.hairNumber = catalogue.hairSequence;
    generator.animNumbers = catalogue.poseSequence;
    return generator;
}

hl::GameObject& BuildAnotherModelManager() {
    hl::GameObject& object = hl::GameObject::Create("AnotherModelManager");
    object.AddComponent<AnotherModelManager>();
    return object;
}
