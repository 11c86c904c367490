#include "content/CoreObjects.h"
#include "content/OutfitObjects.h"
#include "content/RunEnvironment.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/StageHud.h"
#include "content/StageSnapshot.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/tween/Tweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"

namespace hl::content {
namespace {

const glm::vec4 kFloor{0.93f, 0.86f, 0.9f, 1.0f};
const glm::vec4 kWall{0.82f, 0.72f, 0.9f, 1.0f};
constexpr float kModelSpacing = 1.3f;
constexpr float kModelsZ = 2.5f;
constexpr int kStanding = 2;

void BuildRoom() {
    GameObject& room = GameObject::Create("Room");
    auto& renderer = room.AddComponent<MeshRenderer>();
    Primitives b;
    b.Slot(0).AddBox(glm::vec3(0, -0.1f, 4.0f), glm::vec3(12.0f, 0.2f, 16.0f));
    b.Slot(1).AddBox(glm::vec3(0, 3.0f, 8.0f), glm::vec3(12.0f, 6.0f, 0.2f));
    renderer.mesh = b.BuildShared();
    renderer.SetSharedMaterials({MakeMaterial("room floor", kFloor), MakeMaterial("room wall", kWall)});
}

// The hired models came along under the registry: they stop what the run had them
// doing and stand in a row facing the camera, in order of hiring.
void LineUpHiredModels() {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    if (registry == nullptr) return;
    const auto& models = registry->activeAnotherModels;
    const float first = -kModelSpacing * 0.5f * static_cast<float>(models.empty() ? 0 : models.size() - 1);
    for (size_t i = 0; i < models.size(); ++i) {
        AnotherModel* model = models[i].get();
        if (model == nullptr) continue;
        model->CancelInvoke();
        model->move = false;
        tween::Kill(model->transform());
        if (NavMeshAgent* agent = model->navmeshagent.get()) agent->SetEnabled(false);
        model->transform().SetPosition({first + kModelSpacing * static_cast<float>(i), 0.0f, kModelsZ});
        model->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        if (Animator* animator = model->animator.get()) {
            tween::Kill(animator->transform());
            animator->transform().SetLocalEulerAngles(glm::vec3(0.0f));
            animator->transform().SetLocalScale(glm::vec3(1.0f));
            animator->SetInteger("State", kStanding);
        }
    }
}

}  // namespace

// Scene 2, the dressing stage: for now a plain room where the hired models arrive
// under the registry, with the stage's session object and screen flow.
void BuildDressingScene() {
    BuildGameManager();
    BuildAdsManager();
    BuildAnotherModelManager();
    BuildRoom();
    BuildMainCamera();
    LineUpHiredModels();
    BuildStageHud(false);
    RegisterStageSnapshot();
    SnapshotSections::Unregister("track");
}

}  // namespace hl::content
