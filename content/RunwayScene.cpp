#include <nlohmann/json.hpp>

#include "content/CoreObjects.h"
#include "content/JuryObjects.h"
#include "content/ModelAnimations.h"
#include "content/ModelPrefab.h"
#include "content/OutfitObjects.h"
#include "content/RunEnvironment.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/RunwayHud.h"
#include "content/StageRooms.h"
#include "content/StageSnapshot.h"
#include "engine/anim/Animator.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/ClothesManager.h"
#include "game/runway/Juri.h"
#include "game/runway/RunwayStageController.h"

namespace hl::content {
namespace {

using Json = nlohmann::json;

constexpr int kSlots = 10;                   // as many as a run can hire
constexpr float kSlotColumnX = 0.45f;        // two columns on the catwalk
constexpr float kSlotRowSpacing = 1.25f;
constexpr glm::vec3 kWalkStart{0.0f, 0.4f, 20.0f};  // on the catwalk top, near the jury's end
constexpr float kWalkFacing = 180.0f;        // the group walks towards the audience camera (-z)
constexpr float kWalkSpeed = 2.2f;
constexpr float kStopZ = 6.0f;
constexpr float kJuriTime = 7.5f;            // the jury turns on a moment after the group stands
constexpr glm::vec3 kShowCameraAt{0.0f, 3.0f, -3.5f};
constexpr glm::vec3 kShowCameraAim{0.0f, 1.3f, 9.0f};
constexpr int kShowCameraPriority = 10;
constexpr glm::vec3 kConfettiSpots[] = {{-3.0f, 4.5f, 27.0f}, {3.0f, 4.5f, 27.0f}, {0.0f, 5.0f, 26.0f}};
constexpr float kConfettiScale = 1.4f;
constexpr float kPercent = 100.0f;
constexpr glm::vec3 kBackstage{0.0f, 0.0f, 40.0f};  // behind the curtain at z = 32

void BuildShowCamera() {
    GameObject& view = GameObject::Create("RunwayCam");
    view.AddComponent<VirtualCamera>().priority = kShowCameraPriority;
    view.transform().SetPosition(kShowCameraAt);
    view.transform().LookAt(kShowCameraAim);
}

// The slots in pairs, the first pair in front; each with her own runway pose.
void BuildSlots(Part3Controller& show) {
    for (int i = 0; i < kSlots; ++i) {
        ModelPrefab::Options options;
        options.priceTag = false;
        options.navigation = false;
        options.animationId = ModelAnimations::kFirstShowcaseState + i % ModelAnimations::kShowcaseCount;
        AnotherModel& slot = ModelPrefab::Build(GarmentCatalogue::Default(), "RunwayModel" + std::to_string(i),
                                                &show.transform(), options);
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * kSlotColumnX;
        slot.transform().SetLocalPosition({x, 0.0f, -kSlotRowSpacing * static_cast<float>(i / 2)});
        slot.gameObject().SetActive(false);
        show.anotherModels.emplace_back(&slot);
    }
}

Part3Controller& BuildPart3Controller() {
    GameObject& root = GameObject::Create("Part3Controller");
    root.transform().SetPosition(kWalkStart);
    root.transform().SetEulerAngles({0.0f, kWalkFacing, 0.0f});
    auto& show = root.AddComponent<Part3Controller>();
    show.speed = kWalkSpeed;
    show.stopZValue = kStopZ;
    show.juriTime = kJuriTime;
    BuildSlots(show);
    for (Juri* member : BuildJury()) show.listOfAllJuri.emplace_back(member);
    show.cvc = &BuildJuryCamera();
    for (const glm::vec3& spot : kConfettiSpots) {
        GameObject& burst = GameObject::Create("Confetti");
        burst.transform().SetPosition(spot);
        auto& particles = burst.AddComponent<ParticleSystem>();
        particles.preset = ParticleSystem::Preset::Confetti;
        particles.scale = kConfettiScale;
        burst.SetActive(false);
        show.confettis.emplace_back(&particles);
    }
    return show;
}

// The dressed models wait backstage under the registry while the slots wear their
// outfits; they stay shown, so what they wear reads as it did in the dressing room.
void SendRegistryModelsBackstage() {
    if (const AnotherModelManager* registry = AnotherModelManager::instance.get())
        for (const Ref<AnotherModel>& model : registry->activeAnotherModels)
            if (AnotherModel* m = model.get()) m->transform().SetPosition(kBackstage);
}

// Each dressed model's accuracy in percent, read as the scene opens (the show's end destroys them).
std::vector<float> DressedScores() {
    std::vector<float> scores;
    if (const AnotherModelManager* registry = AnotherModelManager::instance.get())
        for (const Ref<AnotherModel>& ref : registry->activeAnotherModels) {
            const AnotherModel* model = ref.get();
            const AccuracyRateControl* meter = model ? model->accuracyRateControl.get() : nullptr;
            scores.push_back(meter ? meter->score * kPercent : 0.0f);
        }
    return scores;
}

Json ModelsSection(const Part3Controller& show, const std::vector<float>& scores) {
    Json models = Json::array();
    for (size_t i = 0; i < show.anotherModels.size(); ++i) {
        const AnotherModel* model = show.anotherModels[i].get();
        if (model == nullptr) continue;
        const Animator* animator = model->animator.get();
        models.push_back({{"name", model->gameObject().name},
                          {"shown", model->gameObject().activeSelf()},
                          {"score", i < scores.size() ? Json(scores[i]) : Json()},
                          {"state", animator ? animator->GetInteger(states::kParameter) : 0},
                          {"speed", animator ? animator->speed : 0.0f}});
    }
    return models;
}

Json JurySection(const Part3Controller& show, int32_t& awarded) {
    Json jury = Json::array();
    for (const Ref<Juri>& ref : show.listOfAllJuri) {
        const Juri* member = ref.get();
        if (member == nullptr) continue;
        const bool scored = member->boardAtHand && member->boardAtHand->activeSelf();
        if (scored) awarded += member->juriDiamond;
        jury.push_back({{"name", member->gameObject().name},
                        {"scored", scored},
                        {"board", member->board && member->board->activeSelf()},
                        {"text", member->text ? Json(member->text->text) : Json()},
                        {"juriDiamond", member->juriDiamond},
                        {"positionWeight", member->fullBodyBipedIK ? member->fullBodyBipedIK->positionWeight : 0.0f}});
    }
    return jury;
}

// `basis` is the average dressing accuracy the jury scores from, `scores` each slot's
// dressed model's, both as the scene opened.
void RegisterRunwaySnapshot(float basis, std::vector<float> scores) {
    SnapshotSections::RegisterForScene("runway", [basis, scores = std::move(scores)]() -> Json {
        const Part3Controller* show = Part3Controller::instance.get();
        if (show == nullptr) return nullptr;
        int32_t awarded = 0;
        Json jury = JurySection(*show, awarded);
        return {{"score", basis},
                {"isMove", show->isMove},
                {"z", show->transform().position().z},
                {"models", ModelsSection(*show, scores)},
                {"jury", jury},
                {"diamondsAwarded", awarded}};
    });
}

}  // namespace

// Scene 3, the runway stage. The scene's registry copy removes itself when the dressed
// models' registry came along (as it does after the dressing room); the show's start
// dresses the slots from that registry and draws nothing, so the jury's draws follow
// the level's sequence whatever order these are built in.
void BuildRunwayScene() {
    BuildGameManager();
    BuildAdsManager();
    BuildAnotherModelManager();
    SendRegistryModelsBackstage();
    BuildRunway();
    BuildMainCamera();
    BuildShowCamera();
    BuildPart3Controller();
    BuildRunwayHud();
    RegisterStageSnapshot();
    const ClothesManager* generator = ClothesManager::instance.get();
    RegisterRunwaySnapshot(generator != nullptr ? generator->score : 0.0f, DressedScores());
}

}  // namespace hl::content
