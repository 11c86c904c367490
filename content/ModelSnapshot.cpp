/*
 * Turns the scene's models into JSON for the snapshot section "models". ModelsSnapshot walks the
 * models and fills one object each, taking the garments from WornGarments and the material names
 * from Body. ForClothesIdJson stands apart and writes a model's recorded ids instead of her worn
 * flags. Absent parts become JSON null, so the keys stay the same for each model.
 */
#include "content/ModelSnapshot.h"

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/MaterialControl.h"

using nlohmann::json;

namespace hl::content {

json WornGarments(const AnotherModel& model) {
    json worn = json::object();
    for (ClothesCategory c : kAllClothesCategories) {
        json ids = json::array();
        const auto& list = model.forClothes.List(c);
        // The index is the garment id, so an empty entry is skipped but still counts. A garment
        // listed at 0 and 3, for which IdOf gives 0, is written once, as 0.
        for (size_t i = 0; i < list.size(); ++i)
            if (const Clothes* g = list[i].get(); g && g->isActive && model.IdOf(c, *g) == static_cast<int32_t>(i)) ids.push_back(i);
        // Written even when the list is empty, so a bare category reads as [] and its key is still
        // there.
        worn[std::string(CategoryKey(c))] = std::move(ids);
    }
    return worn;
}

json ForClothesIdJson(const AnotherModel& model) {
    if (!model.forClothesId) return nullptr;
    const AnotherModel::ForClothesId& ids = *model.forClothesId;
    return {{"accessoriesIds", ids.accessoriesIds}, {"bottomIds", ids.bottomIds}, {"OutwearIds", ids.OutwearIds},
            {"ShoesIds", ids.ShoesIds},             {"TopIds", ids.TopIds},       {"HairIds", ids.HairIds}};
}

namespace {

json Name(const MaterialPtr& material) { return material ? json(material->name) : json(nullptr); }

json Body(const AnotherModel& model) {
    const MaterialControl* colours = model.materialControl.get();
    if (!colours) return nullptr;
    const auto& a = *colours->activeMaterials;
    return {{"skin", Name(a.activeSkinMat)}, {"lipstick", Name(a.activeLipstickMat)},
            {"eyes", Name(a.activeEyeMat)}, {"hair", Name(a.activeHairMat)}};
}

}  // namespace

json ModelsSnapshot() {
    json models = json::array();
    for (const AnotherModel* model : World::Get().FindObjectsOfType<AnotherModel>(true)) {
        // A model without an animator gets a null pose, which stays distinct from a real pose
        // value of 0.
        const Animator* animator = model->animator.get();
        models.push_back({{"name", model->gameObject().name},
                          {"shown", model->gameObject().activeInHierarchy()},
                          {"value", model->value},
                          {"worn", WornGarments(*model)},
                          {"pose", animator ? json(animator->GetInteger(states::kPoseParameter)) : json(nullptr)},
                          {"body", Body(*model)}});
    }
    return models;
}

// Hands over the function itself, not a result, so registering reads nothing from the scene.
void RegisterModelSnapshot() { SnapshotSections::Register("models", ModelsSnapshot); }

}  // namespace hl::content
