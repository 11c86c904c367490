/*
 * Builds a small dressable model in the current world, so that tests can show and hide garments
 * without loading assets. The constructor creates the object tree and fills the model's garment
 * lists in creation order, and the accessors then use a garment's position in its category list as
 * its id. The struct holds plain pointers and destroys nothing, so it must not be used after the
 * world has dropped the objects.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/ClothesParent.h"
#include "game/core/Vocabulary.h"

// A model with plain garment objects (no meshes) laid out like the real ones:
// root (AnotherModel) / "Visual" / category group (ClothesParent) / garment.
// Garments start hidden; `counts` gives the garments per category in category order.
struct BareModel {
    AnotherModel* model = nullptr;
    hl::GameObject* root = nullptr;

    // `counts` is indexed by category value without a check, so it needs an entry for each
    // category; 0 gives an empty group.
    explicit BareModel(std::vector<int> counts = {3, 3, 3, 3, 3, 3}, const std::string& name = "Model") {
        // Held until the constructor returns, so the whole tree is built inside one scope.
        hl::World::BuildScope scope;
        root = &hl::GameObject::Create(name);
        root->tag = tags::kAnotherModel;
        model = &root->AddComponent<AnotherModel>();
        hl::GameObject& visual = hl::GameObject::Create("Visual", &root->transform());
        for (ClothesCategory c : kAllClothesCategories) {
            hl::GameObject& group = hl::GameObject::Create(std::string(CategoryKey(c)), &visual.transform());
            // The group's id is the numeric value of its category, which ties the two together.
            group.AddComponent<ClothesParent>().id = static_cast<int>(c);
            for (int i = 0; i < counts[static_cast<size_t>(c)]; ++i) {
                hl::GameObject& g = hl::GameObject::Create(std::string(CategoryKey(c)) + " " + std::to_string(i), &group.transform());
                g.SetActive(false);
                // Appending in loop order makes the list index equal the number in the object's
                // name: "<key> 2" is id 2.
                model->forClothes.List(c).emplace_back(&g.AddComponent<Clothes>());
            }
        }
        // Underwear is left active and goes into a list of its own, so ShownIds does not report
        // it.
        hl::GameObject& under = hl::GameObject::Create("Underwear", &visual.transform());
        for (const char* piece : {"underwear lower", "underwear upper"}) {
            hl::GameObject& g = hl::GameObject::Create(piece, &under.transform());
            model->underWear.emplace_back(&g.AddComponent<Clothes>());
        }
    }

    // The id is not range-checked: with a count of 3, the valid ids are 0 to 2.
    Clothes& Garment(ClothesCategory c, int id) const { return *model->forClothes.List(c)[static_cast<size_t>(id)]; }
    // Reads the garment's own active flag, so hiding a parent object is not what this reports.
    bool Shown(ClothesCategory c, int id) const { return Garment(c, id).gameObject().activeSelf(); }
    // Ids of the garments whose objects are shown, per category.
    std::vector<int> ShownIds(ClothesCategory c) const {
        // Filled in ascending order, and left empty when the category has no garment shown.
        std::vector<int> ids;
        const auto& list = model->forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->gameObject().activeSelf()) ids.push_back(static_cast<int>(i));
        return ids;
    }
};
