/*
 * Turns the live state of the HUD, the hired models and the gate models into JSON sections. Three
 * section functions read the singletons and the world and change nothing; small helpers turn
 * labels, fade groups and the reward panel into JSON for them. The register calls hand over the
 * functions themselves, so objects are looked up when a section is asked for, not at registration.
 * An unset reference becomes a null, a false, a zero or a left-out entry, so a scene with only
 * part of the UI still gives its sections.
 */
#include "content/StageSnapshot.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/ModelSnapshot.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/ui/AnimatedMultiplier.h"
#include "game/ui/LevelCompleted.h"
#include "game/ui/UIController.h"

namespace hl::content {
namespace {

using Json = nlohmann::json;

// An unset label gives JSON null, which can be told from a label whose text is empty.
Json TextOf(const Ref<Text>& label) { return label ? Json(label->text) : Json(); }

// Answers false for null, so callers can pass the get() of a reference that may be unset.
bool Shown(const GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

// A fade group counts as shown while it is active and not fully transparent.
Json GroupState(const CanvasGroup& group) {
    return {{"name", group.gameObject().name},
            {"shown", Shown(&group.gameObject()) && group.alpha > 0.0f},
            {"alpha", group.alpha}};
}

// The runway's reward panel: its fade, the dial's multiplier and needle, and the buttons' state.
Json LevelCompletedState(const LevelCompleted& panel) {
    const CanvasGroup* group = panel.gameObject().GetComponent<CanvasGroup>();
    // A panel without a fade group starts with its name alone, so "shown" and "alpha" are then
    // absent.
    Json state = group ? GroupState(*group) : Json{{"name", panel.gameObject().name}};
    state["txt"] = TextOf(panel.txt);
    state["collectScale"] = panel.collectButton ? panel.collectButton->transform().localScale().x : 0.0f;
    state["paidOut"] = panel.paidOut();
    // Without a dial the keys below are left out rather than set to null.
    if (const AnimatedMultiplier* dial = panel.animatedMultiplier.get()) {
        state["multi"] = dial->multi;
        state["needleAngle"] = dial->NeedleAngle();
        state["swinging"] = dial->active;
        state["txtTotal"] = TextOf(dial->txtTotal);
    }
    return state;
}

Json UiSection() {
    const UIController* ui = UIController::instance.get();
    // With no controller the whole section is null.
    if (ui == nullptr) return nullptr;
    Json upgrades = Json::array();
    // Unset buttons are skipped, so an index in this list need not match the index in
    // upgradeButtons; the name tells the entries apart.
    for (const Ref<CanvasGroup>& button : ui->upgradeButtons)
        if (const CanvasGroup* group = button.get()) upgrades.push_back(GroupState(*group));
    Json cover = nullptr;
    if (const RectTransform* rect = ui->transition.get()) {
        const float x = rect->anchoredPosition().x;
        // The cover may be active and yet parked at the side, so it counts as shown only while its
        // X lies strictly between -kCoverRight and kCoverRight.
        cover = {{"shown", Shown(&rect->gameObject()) && std::abs(x) < UIController::kCoverRight}, {"x", x}};
    }
    return {{"txtMoney", TextOf(ui->txtMoney)},
            {"txtLevel", TextOf(ui->txtLevel)},
            {"diamondTxt", TextOf(ui->diamondTxt)},
            {"tapToStart", Shown(ui->tapToStart.get())},
            {"tutorial", Shown(ui->tutorial.get())},
            {"upgradeButtons", upgrades},
            {"failedPanel", ui->failedPanel ? GroupState(*ui->failedPanel) : Json()},
            {"failedReason", TextOf(ui->failedReason)},
            {"transition", cover},
            {"notAgainFailed", ui->notAgainFailed},
            {"levelCompleted", ui->levelCompleted ? LevelCompletedState(*ui->levelCompleted) : Json()}};
}

// The cash is a static, so it is given even when no registry exists; the model list is then empty.
// "underRegistry" is true only for a direct child of the registry.
Json RegistrySection() {
    Json models = Json::array();
    if (const AnotherModelManager* registry = AnotherModelManager::instance.get())
        for (const Ref<AnotherModel>& ref : registry->activeAnotherModels) {
            const AnotherModel* model = ref.get();
            if (model == nullptr) continue;
            models.push_back({{"name", model->gameObject().name},
                              {"value", model->value},
                              {"underRegistry", model->transform().parent() == &registry->transform()},
                              {"forClothesId", ForClothesIdJson(*model)}});
        }
    return {{"totalMoney", AnotherModelManager::totalMoney}, {"models", models}};
}

Json TrackSection() {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    Json models = Json::array();
    for (const AnotherModel* model : World::Get().FindObjectsOfType<AnotherModel>(true)) {
        // Models under the registry belong to the "registry" section. When there is no registry,
        // none is left out here.
        if (registry && model->transform().IsChildOf(registry->transform())) continue;
        models.push_back({{"name", model->gameObject().name},
                          {"value", model->value},
                          {"shown", model->gameObject().activeInHierarchy()},
                          {"isSingleGate", model->isSingleGate},
                          {"x", model->transform().localPosition().x},
                          {"forClothesId", ForClothesIdJson(*model)}});
    }
    return {{"models", models}};
}

}  // namespace

void RegisterTrackSnapshot() { SnapshotSections::RegisterForScene("track", TrackSection); }

void RegisterStageSnapshot() {
    SnapshotSections::RegisterForScene("ui", UiSection);
    SnapshotSections::RegisterForScene("registry", RegistrySection);
}

}  // namespace hl::content
