/*
 * Runs the closing show from the dressed walk to the level change. Start prepares the slots, sets
 * the group moving and schedules the jury; from then on two clocks run apart, since Update moves
 * the group to its stop line while the jury routine counts seconds and does not look at isMove.
 * The routine sums the members' awards into the session's currentDiamond, empties the registry,
 * commits the level and opens the panel last, when the sum is complete.
 */
#include "game/runway/RunwayStageController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/core/Show.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/OutfitCopy.h"
#include "game/runway/Juri.h"
#include "game/services/AnalyticsExtension.h"
#include "game/ui/UIController.h"

namespace {

// Positions in a model's underWear list: the piece at 0 answers to Bottom, the piece at 1 to Top,
// so that list has to keep this order.
constexpr size_t kLowerUnderwear = 0;
constexpr size_t kUpperUnderwear = 1;

void SetState(AnotherModel& model, int state) {
    if (hl::Animator* animator = model.animator.get()) animator->SetInteger(states::kParameter, state);
}

// The draw comes before the animator check, so a model without an animator still uses up one
// random number and the draws after it stay the same.
void SetPlaybackSpeed(AnotherModel& model, float min, float max) {
    const float drawn = hl::Random::Range(min, max);
    if (hl::Animator* animator = model.animator.get()) animator->speed = drawn;
}

// Being listed is not enough: a garment counts only while it is active, and empty references are
// passed over.
bool WearsAny(const AnotherModel& model, ClothesCategory category) {
    const auto& list = model.forClothes.List(category);
    return std::any_of(list.begin(), list.end(), [](const hl::Ref<Clothes>& g) { return g && g->isActive; });
}

// Underwear piece `index` shows exactly when the model wears nothing of `category`.
void UnderwearFor(AnotherModel* model, size_t index, ClothesCategory category) {
    if (model == nullptr || index >= model->underWear.size()) return;
    if (Clothes* piece = model->underWear[index].get()) piece->gameObject().SetActive(!WearsAny(*model, category));
}

}  // namespace

void RunwayStageController::Awake() { ClaimInstance(); }

void RunwayStageController::Start() { StartWalk(); }

// Slot i dresses as registry model i. A registry longer than the row fills the slots
// there are; a registry model already gone (a scene change on the way) leaves its slot empty.
void RunwayStageController::StartWalk() {
    if (const AnotherModelManager* registry = AnotherModelManager::instance.get()) {
        const size_t count = std::min(registry->activeAnotherModels.size(), anotherModels.size());
        for (size_t i = 0; i < count; ++i) {
            AnotherModel* slot = anotherModels[i].get();
            const AnotherModel* dressed = registry->activeAnotherModels[i].get();
            if (slot == nullptr || dressed == nullptr) continue;
            // The outfit has to be on the slot first, because the two underwear checks read the
            // slot's own clothes, not the registry model's.
            DressAs(*slot, *dressed);
            UnderWearControlBottom(slot);
            UnderWearControlTop(slot);
            SetState(*slot, states::kModelWalking);
        }
    }
    // Reached even without a registry, so the walk and the jury still run, only with nobody newly
    // dressed.
    isMove = true;
    // Counted from the start of the walk, not from the stop line: a juriTime shorter than the walk
    // turns the camera on while the models are still moving.
    Invoke(&RunwayStageController::JuriCvc, juriTime);
}

void RunwayStageController::UnderWearControlBottom(AnotherModel* model) {
    UnderwearFor(model, kLowerUnderwear, ClothesCategory::Bottom);
}

void RunwayStageController::UnderWearControlTop(AnotherModel* model) { UnderwearFor(model, kUpperUnderwear, ClothesCategory::Top); }

void RunwayStageController::Update() {
    if (!isMove) return;
    // Only this object moves; the slots are its children and are carried along in formation.
    transform().Translate(transform().forward() * (speed * hl::Time::deltaTime()));
    // Checked after the step, so the group can pass the line by up to one frame's travel: at speed
    // 2 and a 0.02 s frame, at most 0.04 units. The forward axis must lead towards falling Z, or
    // the line is never reached.
    if (transform().position().z <= stopZValue) StopAtLine();
}

// Every slot strikes her pose, shown or not, so the draws do not depend on how many were hired.
void RunwayStageController::StopAtLine() {
    isMove = false;
    speed = 0.0f;
    for (const hl::Ref<AnotherModel>& ref : anotherModels) {
        AnotherModel* model = ref.get();
        if (model == nullptr) continue;
        // The pose is the slot's own animationId, written to the same animator parameter that
        // started the walk.
        SetState(*model, model->animationId);
        SetPlaybackSpeed(*model, kPoseSpeedMin, kPoseSpeedMax);
    }
}

void RunwayStageController::Dance() {
    for (const hl::Ref<AnotherModel>& ref : anotherModels)
        if (AnotherModel* model = ref.get()) SetPlaybackSpeed(*model, kDanceSpeedMin, kDanceSpeedMax);
}

void RunwayStageController::JuriCvc() {
    Show(cvc, true);
    StartRoutine(JuriShow());
}

hl::Routine RunwayStageController::JuriShow() {
    co_await hl::WaitForSeconds{kJuryOpeningWait};
    const int32_t members = static_cast<int32_t>(listOfAllJuri.size());
    // Only the first seat is drawn; the rest follow in seating order and wrap round, so with three
    // members a draw of 2 gives 2, 0, 1 and nobody scores twice.
    int32_t seat = hl::Random::Range(0, members);
    for (int32_t turn = 0; turn < members; ++turn) {
        if (Juri* member = listOfAllJuri[static_cast<size_t>(seat)].get()) {
            member->GiveScore();
            hl::Haptics::Play(hl::HapticKind::RigidImpact);
            // Read straight after GiveScore, since juriDiamond holds only the latest award.
            if (GameManager* session = GameManager::instance.get()) session->currentDiamond += member->juriDiamond;
        }
        // An empty jury never gets here, so the remainder is not taken by zero. An empty seat
        // still costs its turn and its wait.
        seat = (seat + 1) % members;
        co_await hl::WaitForSeconds{kBetweenScores};
    }
    for (const hl::Ref<hl::ParticleSystem>& ref : confettis) {
        if (hl::ParticleSystem* confetti = ref.get()) {
            confetti->gameObject().SetActive(true);
            confetti->Play();
        }
        // Outside the check, so a missing confetti keeps its beat and its pause.
        hl::Haptics::Play(hl::HapticKind::HeavyImpact);
        co_await hl::WaitForSeconds{kBetweenConfetti};
    }
    hl::Haptics::Play(hl::HapticKind::RigidImpact);
    co_await hl::WaitForSeconds{0.0f};
    DestroyRegistryModels();
    ResetSystem();
    if (UIController* ui = UIController::instance.get()) ui->LevelCompletedShow();
}

void RunwayStageController::DestroyRegistryModels() {
    AnotherModelManager* registry = AnotherModelManager::instance.get();
    if (registry == nullptr) return;
    for (const hl::Ref<AnotherModel>& ref : registry->activeAnotherModels)
        if (AnotherModel* model = ref.get()) hl::Destroy(model->gameObject());
    // Emptied after the loop, not during it, so the iteration stays valid and no references to
    // destroyed models are left behind.
    registry->activeAnotherModels.clear();
}

// The cash reset and the level advance are one commit: a kill keeps both or neither, and the
// panel's diamonds, credited later by the player's claim, are a moment of their own.
void RunwayStageController::ResetSystem() {
    // Read once, before SetLevel runs, so the stored level and the logged one are the same number.
    const int32_t next = GameManager::LevelNumber();
    hl::Prefs::Batch([next] {
        GameManager::SetMoney(0);
        GameManager::SetLevel(next);
    });
    AnalyticsExtension::LogLevelCompleted(next);
    if (ClothesManager* generator = ClothesManager::instance.get()) hl::Destroy(generator->gameObject());
}
