/*
 * Sets up models side by side, each with an accuracy meter, and lets a test dress them and read
 * the result back. SetUp must run before AddModel, which registers each model in the room's list,
 * and a model must come from AddModel before Meter or Target is used on it, because its meter is
 * built there. Garment ids are positions in the model's list for that category.
 */
#pragma once
#include <string>
#include <vector>

#include "content/AccuracyMeter.h"
#include "content/ModelPrefab.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/RandomMaterialControl.h"
#include "tests/support/SceneFrames.h"

namespace hl::test {

// Catalogue models with their meters, in a dressing room whose controller never
// opens (it stays disabled), so each case sets outfits and targets itself.
class MeterRoom : public SceneFrames {
protected:
    using C = ClothesCategory;

    void SetUp() override {
        SceneFrames::SetUp();
        GameObject& object = GameObject::Create("Part2Controller");
        room = &object.AddComponent<Part2Controller>();
        room->SetEnabled(false);
    }
    AnotherModel& AddModel(const std::string& name) {
        ModelPrefab::Options options;
        options.priceTag = false;
        options.navigation = false;
        AnotherModel& model = ModelPrefab::Build(GarmentCatalogue::Default(), name, nullptr, options);
        // The list's size before this model joins it gives the place: the first stands at x = 0,
        // the third at 2.6.
        model.transform().SetPosition({1.3f * static_cast<float>(room->listOfAllActiveModels.size()), 0.0f, 0.0f});
        model.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        content::AccuracyMeter::Build(model);
        room->listOfAllActiveModels.emplace_back(&model);
        return model;
    }
    static AccuracyRateControl& Meter(const AnotherModel& model) { return *model.accuracyRateControl; }

    // Puts garment `id` on, in colourway `colour` when it has colourways.
    static void Wear(AnotherModel& model, C c, int id, int colour = -1) {
        Clothes& g = *model.forClothes.List(c)[static_cast<size_t>(id)];
        g.gameObject().SetActive(true);
        // A negative colour leaves the garment on with its colours untouched.
        if (colour < 0 || !g.randomMaterialControl) return;
        RandomMaterialControl& colours = *g.randomMaterialControl;
        // One id per slot, all the same, written before SetOriginalMat is called to put them on.
        colours.materialIds->assign(colours.materialControls.size(), colour);
        colours.SetOriginalMat();
    }
    // Reads the garment's own isActive flag, whereas Wear switches its game object. Ids come out
    // in ascending order.
    static std::vector<int> Worn(const AnotherModel& model, C c) {
        std::vector<int> ids;
        const auto& list = model.forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->isActive) ids.push_back(static_cast<int>(i));
        return ids;
    }
    // The colourway garment `id` shows: its ids, and every slot showing that variant.
    static std::vector<int32_t> ColourIds(const AnotherModel& model, C c, int id) {
        return *model.forClothes.List(c)[static_cast<size_t>(id)]->randomMaterialControl->materialIds;
    }
    // Compares the renderer's materials, not the stored ids, so it catches ids that were set
    // without being applied. One differing slot is enough for false; `colour` must be a valid
    // index in every slot.
    static bool Shows(const AnotherModel& model, C c, int id, int colour) {
        const RandomMaterialControl& colours = *model.forClothes.List(c)[static_cast<size_t>(id)]->randomMaterialControl;
        const auto& shown = colours.skinnedMeshRenderer->sharedMaterials();
        for (size_t slot = 0; slot < colours.materialControls.size(); ++slot)
            if (shown[slot] != colours.materialControls[slot].materials[static_cast<size_t>(colour)]) return false;
        return true;
    }
    static void Target(AnotherModel& model, C c, std::vector<int32_t> ids) {
        for (int32_t id : ids) Meter(model).AddTarget(c, id);
    }

    // Null until SetUp. The component belongs to its game object, so this pointer must not be
    // deleted here.
    Part2Controller* room = nullptr;
};

}  // namespace hl::test
