#include "content/CoreObjects.h"
#include "content/DressingHud.h"
#include "content/OutfitObjects.h"
#include "content/RunEnvironment.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/StageRooms.h"
#include "content/StageSnapshot.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/tween/Tweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"

namespace hl::content {
namespace {

constexpr float kModelSpacing = 1.3f;
constexpr float kModelsZ = 0.0f;  // the room's row of models
constexpr int kStanding = 2;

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

// Scene 2, the dressing stage: for now the room where the hired models arrive
// under the registry, with the stage's session object and screen flow.
void BuildDressingScene() {
    BuildGameManager();
    BuildAdsManager();
    BuildAnotherModelManager();
    BuildDressingRoom();
    BuildMainCamera();
    LineUpHiredModels();
    BuildDressingHud();
    RegisterStageSnapshot();
    SnapshotSections::Unregister("track");
}

}  // namespace hl::content
