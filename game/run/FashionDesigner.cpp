/*
 * Carries a run from the opening intro to the loading of the dressing scene. Start takes the cash
 * and either plays the intro or skips it, the GameStarted event sets her walking, and from then on
 * trigger contacts drive everything: pickups change the cash, models lead to a purchase, a
 * push-back or a lost run, and the end trigger starts a coroutine that counts the hired models.
 * The cash in totalMoney is the central state; a change to it has to reach the static copy in
 * AnotherModelManager, the label and the price tags. Hired models stand in two lists, her own for
 * the formation and push-backs, and the registry's for the count at the end.
 */
#include "game/run/FashionDesigner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Rounding.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/Sfx.h"
#include "game/core/Show.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/Dollar.h"
#include "game/run/Enemy.h"
#include "game/run/RunFeedback.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIController.h"

namespace tween = hl::tween;
using hl::HapticKind;
using hl::Haptics;

namespace {

constexpr float kStartCountSeconds = 0.5f;
constexpr float kIdleAfterSeconds = 3.0f;
constexpr float kIntroAfterSeconds = 1.4f;
constexpr float kBlendStepSeconds = 0.35f;
constexpr float kBlendFull = 100.0f;
constexpr float kTapPromptAfterIntro = 2.0f;
constexpr float kCashCountSeconds = 0.1f;
constexpr float kSumPulse = 1.34f;
constexpr float kSumPulseSeconds = 0.1f;
constexpr float kSubtractPulse = 1.2f;
constexpr float kSubtractPulseSeconds = 0.5f;
constexpr float kLabelRestScale = 1.29f;
constexpr float kOverheadFadeSeconds = 0.3f;
constexpr float kEndWaitSeconds = 0.65f;
constexpr float kCoverSlideSeconds = 1.0f;

// Looked up at each use and null when there is no UI or no label; the callers then skip the
// display while the cash still changes.
hl::Text* MoneyLabel() {
    const UIController* ui = UIController::instance.get();
    return ui ? ui->txtMoney.get() : nullptr;
}

void ShowOnMoneyLabel(int32_t value) {
    if (hl::Text* label = MoneyLabel()) label->SetText(std::to_string(value));
}

}  // namespace

void FashionDesigner::Awake() {
    ClaimInstance();
    activeAnotherModels.reserve(kHiredRoom);  // hiring in the run allocates nothing
}

void FashionDesigner::OnDestroy() {
    // The handler holds a pointer to this runner and the event is static, so it must go when she
    // does. The flag covers a runner destroyed before Start, whose token was never issued.
    if (subscribed_) GameManager::GameStarted.Remove(startedToken_);
}

void FashionDesigner::Start() {
    startedToken_ = GameManager::GameStarted.Subscribe([this] { TouchStarted(); });
    subscribed_ = true;
    TakeStartingCash();

    if (GameManager::SessionStarted) {
        SetIdle();
        SwitchToFollowView();
        // The lambda captures nothing and gets the runner as an argument, because a coroutine
        // keeps its parameters but not the captures of a temporary lambda, which would be gone
        // after the first wait.
        StartRoutine([](FashionDesigner* self) -> hl::Routine {
            co_await hl::NextFrame{};
            self->OpenTapToStart();
        }(this));
        return;
    }
    // Timeline of a first run: the intro starts at 1.4 s, its two blends of 0.35 s end at about
    // 2.1 s with the change of view, idle comes at 3 s and the tap prompt at about 4.1 s.
    Invoke(&FashionDesigner::SetIdle, kIdleAfterSeconds);
    Invoke(&FashionDesigner::BlendShapeIntro, kIntroAfterSeconds);
}

void FashionDesigner::TakeStartingCash() {
    // A second call must do nothing, or it would put the cash back to the starting amount and
    // count the label up again.
    if (cashTaken_) return;
    cashTaken_ = true;
    totalMoney = GameManager::StartingMoney();
    ShowCount(0, totalMoney, kStartCountSeconds);
}

void FashionDesigner::SetState(int state) {
    if (hl::Animator* animator = fashionDesignerModel.get()) animator->SetInteger(states::kParameter, state);
}

void FashionDesigner::SwitchToFollowView() {
    Show(followCvc, true);
    Show(lookBehindCvc, false);
}

void FashionDesigner::BlendShapeIntro() {
    const auto weight = [this](float w) {
        if (hl::SkinnedMeshRenderer* mesh = blendShape.get()) mesh->SetBlendShapeWeight(0, w);
    };
    // The weight function is copied into the completion callback, since this method has long
    // returned when the second blend needs it.
    tween::Value(*this, 0.0f, kBlendFull, kBlendStepSeconds, weight).SetEase(hl::Ease::Linear).OnComplete([this, weight] {
        Haptics::Play(HapticKind::MediumImpact);
        tween::Value(*this, kBlendFull, 0.0f, kBlendStepSeconds, weight).SetEase(hl::Ease::Linear).OnComplete([this] {
            SwitchToFollowView();
            // Set only once the intro has played through. The flag is static, so a later scene
            // start takes the short path in Start; leaving earlier means the intro plays again.
            GameManager::SessionStarted = true;
            Invoke(&FashionDesigner::OpenTapToStart, kTapPromptAfterIntro);
        });
    });
}

void FashionDesigner::OpenTapToStart() {
    if (UIController* ui = UIController::instance.get()) ui->OpenTapToStart();
}

void FashionDesigner::TouchStarted() {
    // Without the animator the start is skipped as a whole: view, shared cash and label stay as
    // they were.
    if (!fashionDesignerModel) return;
    SetState(states::kRunnerWalking);
    Show(lookBehindCvc, false);
    Show(followCvc, true);
    AnotherModelManager::totalMoney = totalMoney;
    ShowOnMoneyLabel(totalMoney);
}

// The tag picks the branch and the component supplies the value, so a tagged object that lacks its
// component has no effect.
void FashionDesigner::OnTriggerEnter(hl::Collider& other) {
    hl::GameObject& object = other.gameObject();
    if (object.CompareTag(tags::kAnotherModel)) {
        if (AnotherModel* model = object.GetComponent<AnotherModel>()) TouchModel(*model);
    } else if (object.CompareTag(tags::kDollar)) {
        if (Dollar* note = object.GetComponent<Dollar>()) {
            // The value and the position are still read after this call, so Hit must not destroy
            // the note at once. The hazard branch relies on the same.
            note->Hit();
            Haptics::Play(HapticKind::SoftImpact);
            Sfx::Play(SfxCue::Note);
            Sum(note->value);
            // Has to follow the cash change, because the tags compare their price with totalMoney
            // as it stands.
            RefreshPriceTags();
            if (RunFeedback* fx = RunFeedback::instance.get()) fx->NoteCollected(object.transform().position(), note->value);
        }
    } else if (object.CompareTag(tags::kEnemy)) {
        if (Enemy* hazard = object.GetComponent<Enemy>()) {
            hazard->Hit();
            Haptics::Play(HapticKind::Warning);
            Sfx::Play(SfxCue::Hazard);
            Subtract(hazard->value);
            RefreshPriceTags();
            if (RunFeedback* fx = RunFeedback::instance.get()) fx->HazardHit(object.transform().position(), hazard->value);
        }
    } else if (object.CompareTag(tags::kPart2) && !runEnded_) {
        // Set before the coroutine starts, so touching the end trigger again cannot start a second
        // one.
        runEnded_ = true;
        StartRoutine(EndOfRun());
    }
}

void FashionDesigner::TouchModel(AnotherModel& model) {
    currentAnotherModel = hl::Ref<AnotherModel>(&model);
    if (hl::GameObject* marker = model.forwardPos.get()) {
        glm::vec3 local = marker->transform().localPosition();
        // Picks the side the model would walk to: with the runner at x 1 and the model at x -1 the
        // marker goes to local X 15.6, otherwise to -15.6, also when both are level. It is done
        // before the purchase because SetTurnAndWalk detaches the marker and reads its position.
        const bool runnerRightOfModel = transform().position().x > model.transform().position().x;
        local.x = runnerRightOfModel ? kForwardPosSide : -kForwardPosSide;
        marker->transform().SetLocalPosition(local);
    }
    if (model.value < totalMoney) {
        Buy(model);
        return;
    }
    // She cannot buy this one; the gate is lost when she cannot buy its other model either
    // (equal cash buys neither). A single gate or a model alone only turns her back.
    const AnotherModel* neighbour = model.neighbourModel.get();
    // With 100 cash, a touched model at 150 and a neighbour at 120 lose the run, and 120 is passed
    // on for the message. A neighbour at 80 would only turn her back, as she can still afford that
    // one.
    if (!model.isSingleGate && neighbour != nullptr && totalMoney <= neighbour->value)
        FailAtGate(std::min(model.value, neighbour->value));
    else
        TurnBack();
}

void FashionDesigner::Buy(AnotherModel& model) {
    // Off first, so the same model cannot trigger a second purchase.
    if (auto* box = model.gameObject().GetComponent<hl::BoxCollider>()) box->SetEnabled(false);
    const hl::Ref<AnotherModel> bought(&model);
    activeAnotherModels.push_back(bought);
    // The end of the run counts the registry's list, so a model missing from it would follow her
    // but not help her pass.
    if (AnotherModelManager* registry = AnotherModelManager::instance.get())
        registry->activeAnotherModels.push_back(bought);
    model.SetTurnAndWalk();
    // TouchModel lets only a price below her cash through, so a purchase leaves at least 1.
    Subtract(model.value);
    RefreshPriceTags();
    Haptics::Play(HapticKind::RigidImpact);
    Sfx::Play(SfxCue::Hire);
    if (RunFeedback* fx = RunFeedback::instance.get()) fx->Hired(model);
}

// Ends the run in place: her agent goes off before the push, the hired models are beaten with her,
// and clearing the session's flags stops the followers' steering and the sideways control.
void FashionDesigner::FailAtGate(int32_t cheaperPrice) {
    if (hl::NavMeshAgent* agent = navMeshAgent.get()) agent->SetEnabled(false);
    PushBack(states::kRunnerBeaten);
    for (const hl::Ref<AnotherModel>& hired : activeAnotherModels)
        if (AnotherModel* m = hired.get()) m->NotEnoughMoney(false);
    if (GameManager* session = GameManager::instance.get()) {
        session->move = false;
        session->leftAndRightFree = false;
    }
    if (UIController* ui = UIController::instance.get())
        ui->OpenFailedPanel(true, UIController::NotEnoughCash(totalMoney, cheaperPrice));
    Haptics::Play(HapticKind::Warning);
}

// The session flags and the model's collider are left alone, so the run goes on and touching the
// same model again repeats the cash test.
void FashionDesigner::TurnBack() {
    PushBack(states::kRunnerWalking);
    for (const hl::Ref<AnotherModel>& hired : activeAnotherModels)
        if (AnotherModel* m = hired.get()) m->NotEnoughMoney(true);
    Haptics::Play(HapticKind::Warning);
    Sfx::Play(SfxCue::TurnBack);
}

// Forward motion goes on meanwhile, so the walk and the push add up.
void FashionDesigner::PushBack(int stateAfter) {
    SetState(states::kRunnerPushedBack);
    // The next state waits for the tween to finish, so the pushed-back state lasts as long as the
    // push, 0.75 s by default.
    tween::MoveZ(transform(), transform().position().z - hitZPos, hitZSpeed).OnComplete([this, stateAfter] {
        SetState(stateAfter);
    });
}

void FashionDesigner::Sum(int32_t value) {
    // The addition stops at the integer limit instead of wrapping round, and the lower bound
    // matters only for a negative value.
    totalMoney = std::max(0, hl::SaturatingAdd(totalMoney, value));
    // Her own field serves the purchase and tag tests; this copy has to be written at each change
    // to stay equal to it.
    AnotherModelManager::totalMoney = totalMoney;
    ShowCount(totalMoney - value, totalMoney, kCashCountSeconds);
    PulseCashLabel(kSumPulse, kSumPulseSeconds);
}

void FashionDesigner::Subtract(int32_t value) {
    const int32_t before = totalMoney;
    // May be negative: 30 cash less 50 gives -20, stored as 0 with the label going straight to 0.
    // From 80 the same hazard leaves 30 and the label counts from 80 to 30.
    const int32_t left = totalMoney - value;
    totalMoney = std::max(0, left);
    AnotherModelManager::totalMoney = totalMoney;
    // Taken down to nothing, the label shows 0 at once rather than counting down.
    ShowCount(left > 0 ? before : 0, totalMoney, kCashCountSeconds);
    PulseCashLabel(kSubtractPulse, kSubtractPulseSeconds);
}

// Display only: totalMoney already holds its final amount while the label is still counting.
void FashionDesigner::ShowCount(int32_t from, int32_t to, float seconds) {
    hl::Text* label = MoneyLabel();
    if (label == nullptr) return;
    tween::Int(*label, from, to, seconds, [label](int v) { label->SetText(std::to_string(v)); })
        .SetEase(hl::Ease::Linear);
}

void FashionDesigner::PulseCashLabel(float size, float seconds) {
    hl::GameObject* parent = totalDolarUiParent.get();
    if (parent == nullptr) return;
    hl::Transform* t = &parent->transform();
    // Out and back take the given time each, so a gain pulses for 0.2 s and a loss for 1 s. The
    // way back aims at a fixed scale, not at the one found on entry, so quick pulses in a row do
    // not make the label drift.
    tween::Scale(*t, size, seconds).OnComplete([t, seconds] { tween::Scale(*t, kLabelRestScale, seconds); });
}

// Hired models fall in by twos, beside and behind her, each row further back, so none
// walks between her and the camera; the slot keeps to the walkable floor.
glm::vec3 FashionDesigner::FollowerSlot(const AnotherModel& model) const {
    const glm::vec3 at = transform().position();
    const auto hired = std::find_if(activeAnotherModels.begin(), activeAnotherModels.end(),
                                    [&](const hl::Ref<AnotherModel>& m) { return m.get() == &model; });
    if (hired == activeAnotherModels.end()) return at;
    // The place in the list is the place in the formation, so removing an entry would move up
    // everyone after it.
    const auto index = static_cast<float>(hired - activeAnotherModels.begin());
    // Index 0 gives row 0 on the right: 0.95 beside and 1.1 behind her. Index 3 gives row 1 on the
    // left: 0.95 + 0.3 = 1.25 beside and 2.2 behind. With her at x 2, index 0 would land on 2.95
    // and is held at 2.4.
    const float row = std::floor(index / 2.0f);
    const float side = std::fmod(index, 2.0f) == 0.0f ? 1.0f : -1.0f;
    const float x = at.x + side * (kFollowerBeside + kFollowerRowWiden * row);
    return {std::clamp(x, -kFollowerFloorHalf, kFollowerFloorHalf), at.y, at.z - kFollowerBehind * (row + 1.0f)};
}

// The tags do not watch the cash, so the code that changes it calls this afterwards. It reaches
// the models in the ClothesManager's list and does nothing without one.
void FashionDesigner::RefreshPriceTags() {
    const ClothesManager* generator = ClothesManager::instance.get();
    if (generator == nullptr) return;
    for (const hl::Ref<AnotherModel>& model : generator->anotherModels)
        if (AnotherModel* m = model.get()) m->ChangePriceMat();
}

hl::Routine FashionDesigner::EndOfRun() {
    if (GameManager* session = GameManager::instance.get()) session->leftAndRightFree = false;
    if (hl::CanvasGroup* overhead = canvasGroup.get()) tween::Fade(*overhead, 0.0f, kOverheadFadeSeconds);
    Show(doorCvc, true);
    co_await hl::WaitForSeconds{kEndWaitSeconds};

    // Fetched after the wait, not before, since a pointer taken earlier could be out of date by
    // now.
    AnotherModelManager* registry = AnotherModelManager::instance.get();
    UIController* ui = UIController::instance.get();
    // No registry counts as no hires. With one model the level fails, with two it passes.
    if (registry == nullptr || registry->activeAnotherModels.size() < kModelsToPass) {
        const size_t hired = registry ? registry->activeAnotherModels.size() : 0;
        if (ui) ui->OpenFailedPanel(false, UIController::TooFewModels(hired, kModelsToPass));
        co_return;
    }
    if (RunFeedback* fx = RunFeedback::instance.get()) fx->RunPassed();
    if (ui) {
        ui->SetLeftPosTransition();
        ui->MoveTransitionCenter();
    }
    // The load waits for the cover to slide in, and this delay also leaves time for the loop
    // below, which must be done before the scene changes.
    Invoke(&FashionDesigner::NextPart, kCoverSlideSeconds);
    // Placed under the registry, the hired models belong to its hierarchy when the dressing scene
    // loads, no longer to the track's.
    for (const hl::Ref<AnotherModel>& hired : registry->activeAnotherModels)
        if (AnotherModel* m = hired.get()) m->transform().SetParent(&registry->transform());
}

// The interstitial is requested before the load; without an AdsManager the scene change goes ahead
// all the same.
void FashionDesigner::NextPart() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
    hl::World::Get().LoadScene(scenes::kDressing);
}
