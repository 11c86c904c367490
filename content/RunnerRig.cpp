#include "content/RunnerRig.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/SnapshotSections.h"
#include "game/run/FashionDesigner.h"
#include "game/run/ForwardMovement.h"
#include "game/run/InputMovement.h"
#include "game/run/MovementController.h"

namespace hl::content {
namespace {

nlohmann::json Vector(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The steered object is the runner: her world position shows the run, her local x the steering; her cash beside it.
nlohmann::json RunnerSection() {
    const MovementController* controller = MovementController::instance.get();
    // With no controller the section is JSON null, not an empty object.
    if (controller == nullptr) return nullptr;
    const Transform& t = controller->transform();
    nlohmann::json section = {{"position", Vector(t.position())}, {"localPosition", Vector(t.localPosition())}};
    // Without a designer the totalMoney key is absent rather than zero.
    if (const FashionDesigner* designer = FashionDesigner::instance.get()) section["totalMoney"] = designer->totalMoney;
    return section;
}

}  // namespace

RunnerRig BuildRunnerRig() {
    GameObject& runner = GameObject::Create("Runner");
    runner.AddComponent<ForwardMovement>();

    GameObject& designer = GameObject::Create("FashionDesigner", &runner.transform());
    // MovementController finds the InputMovement beside it when it wakes, after the builder returns.
    designer.AddComponent<InputMovement>();
    auto& controller = designer.AddComponent<MovementController>();

    GameObject& heading = GameObject::Create("Origin", &designer.transform());
    GameObject& model = GameObject::Create("Model", &heading.transform());
    controller.origin = Ref<GameObject>(&heading);
    controller.fashionDesignerModel = Ref<GameObject>(&model);

    SnapshotSections::RegisterForScene("runner", RunnerSection);
    return {designer, model};
}

}  // namespace hl::content
