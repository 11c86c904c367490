// The run-stage behaviour of a gate model: price tag, purchase sequence, following
// the runner and the push-back at a gate. The records are in game/core/AnotherModel.cpp.
#include "game/core/AnotherModel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameManager.h"
#include "game/core/Show.h"
#include "game/core/Vocabulary.h"
#include "game/run/FashionDesigner.h"

namespace tween = hl::tween;

namespace {


constexpr float kBoughtBaseOffset = 0.05f;
constexpr float kDoorFadeSeconds = 0.2f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kTagFadeSeconds = 0.1f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kFollowSpeed = 4.0f;
constexpr float kFaceForwardSeconds = 1.0f;
constexpr float kSettleDelay = 0.25f;
constexpr glm::vec3 kFacingTrack{0.0f, 180.0f, 0.0f};
constexpr float kBeatenSpeedMin = 0.6f;
constexpr float kBeatenSpeedMax = 1.0f;

}  // namespace

// Without a label nothing happens here, not even the pose swap or the choice of tag. A value of
// 250 reads as 250$.
void AnotherModel::SetPrice() {
    hl::Text* label = txtValue.get();
    if (!label) return;
    label->SetText(std::to_string(value) + "$");
    if (hl::Animator* a = animator.get()) {
        // A new override is laid over the animator's current controller, so the clip swap is made
        // on an object created for this model. With no clips the controller keeps its own pose.
        animatorOverrideController = std::make_shared<hl::AnimatorOverrideController>(a->controller());
        a->SetOverrideController(animatorOverrideController);
        if (!animationClips.empty()) animatorOverrideController->SetClip(states::kPoseClip, animationClips[0]);
    }
    ChangePriceMat();
}

// Hides the tags, then shows tag 0 when the price is below the runner's cash and tag 1 otherwise.
// The test is strict, as in FashionDesigner::TouchModel: at 100 cash a price of 99 gets tag 0, a
// price of 100 gets tag 1. With no runner the model counts as too dear.
void AnotherModel::ChangePriceMat() {
    for (const hl::Ref<hl::GameObject>& tag : tags) Show(tag, false);
    const FashionDesigner* runner = FashionDesigner::instance.get();
    const bool affordable = runner && value < runner->totalMoney;
    const size_t shown = affordable ? 0 : 1;
    if (shown < tags.size()) Show(tags[shown], true);
}

// First step of a timed chain begun by FashionDesigner::Buy: walk aside, MovementEnd after
// waitTimeFirst, SetFollow after waitTimeSecond, and from then on Update steers.
void AnotherModel::SetTurnAndWalk() {
    hl::NavMeshAgent* agent = navmeshagent.get();
    if (agent) agent->baseOffset = kBoughtBaseOffset;
    // One hire per gate: with its box off, the other model can no longer be touched and bought in
    // passing.
    if (AnotherModel* neighbour = neighbourModel.get())
        if (auto* box = neighbour->gameObject().GetComponent<hl::BoxCollider>()) box->SetEnabled(false);
    if (hl::Image* door = doorFadeImage.get())
        tween::Fade(*door, 0.0f, kDoorFadeSeconds);
    if (hl::GameObject* door = doorParent.get()) {
        door->transform().SetParent(nullptr);
        door->SetActive(false);
    }
    if (hl::Animator* a = animator.get()) tween::Scale(a->transform(), 1.0f, kGrowSeconds);
    if (hl::CanvasGroup* group = canvasGroup.get()) tween::Fade(*group, 0.0f, kTagFadeSeconds);
    if (hl::NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->SetEnabled(false);
    if (hl::Animator* a = animator.get()) a->SetInteger(states::kParameter, states::kModelWalking);
    // TouchModel sets the marker's side through its local X, so that has to come before the marker
    // loses its parent here.
    if (hl::GameObject* marker = forwardPos.get()) {
        marker->transform().SetParent(nullptr);
        if (agent) agent->SetDestination(marker->transform().position());
    }
    Invoke(&AnotherModel::MovementEnd, waitTimeFirst);
}

// Called by time, not by arrival: the model halts wherever waitTimeFirst has let it get.
void AnotherModel::MovementEnd() {
    if (hl::NavMeshAgent* agent = navmeshagent.get()) agent->SetStopped(true);
    if (hl::Animator* a = animator.get()) a->SetInteger(states::kParameter, states::kModelStanding);
    Invoke(&AnotherModel::SetFollow, waitTimeSecond);
}

void AnotherModel::SetFollow() {
    tween::Rotate(transform(), kFacingTrack, kTurnSeconds).OnComplete([this] {
        if (hl::Animator* a = animator.get()) a->SetInteger(states::kParameter, states::kModelWalking);
        if (hl::NavMeshAgent* agent = navmeshagent.get()) {
            agent->SetStopped(false);
            agent->speed = kFollowSpeed;
        }
        // Update gives no follow target until this is set, so the walk aside keeps its own
        // destination.
        move = true;
        hl::Animator* a = animator.get();
        if (!a) return;
        // The figure turns separately from the object that carries it. Counted from SetFollow: 0.5
        // s for the object, 1 s for this turn, 0.25 s of pause and 1 s for the local turn, 2.75 s
        // in all, while the following has already begun after 0.5 s.
        tween::Rotate(a->transform(), kFacingTrack, kFaceForwardSeconds).OnComplete([a] {
            tween::LocalRotate(a->transform(), kFacingTrack, kFaceForwardSeconds).SetDelay(kSettleDelay);
        });
    });
}

// The slot moves with the runner, so the target is worked out again on each call.
// FashionDesigner::FailAtGate clears the session's flag, which ends the steering for the followers
// together.
void AnotherModel::Update() {
    const GameManager* session = GameManager::instance.get();
    const FashionDesigner* runner = FashionDesigner::instance.get();
    if (!session || !session->move || !move || !runner) return;
    if (hl::NavMeshAgent* agent = navmeshagent.get()) agent->SetDestination(runner->FollowerSlot(*this));
}

// Runs on the models already hired, not on the one touched. True means the run goes on and they
// walk again after the push; false means it is lost, so the agent is switched off and they end
// beaten.
void AnotherModel::NotEnoughMoney(bool b) {
    hl::NavMeshAgent* agent = navmeshagent.get();
    if (!b && agent) agent->SetEnabled(false);
    if (hl::Animator* a = animator.get()) a->SetInteger(states::kParameter, states::kModelPushedBack);
    const FashionDesigner* runner = FashionDesigner::instance.get();
    const float distance = runner ? runner->hitZPos : FashionDesigner::kDefaultHitZPos;
    // A duration in spite of its name. Taking both numbers from the runner keeps the followers'
    // push equal to hers.
    const float seconds = runner ? runner->hitZSpeed : FashionDesigner::kDefaultHitZSpeed;
    tween::MoveZ(transform(), transform().position().z - distance, seconds).OnComplete([this, b] {
        hl::Animator* a = animator.get();
        if (!a) return;
        if (b) {
            a->SetInteger(states::kParameter, states::kModelWalking);
        } else {
            a->SetInteger(states::kParameter, states::kModelBeaten);
            // Varied playback speed keeps several beaten models from moving in step.
            a->speed = hl::Random::Range(kBeatenSpeedMin, kBeatenSpeedMax);
        }
    });
}

void AnotherModel::HideTotalMoneyUi() {
    if (hl::CanvasGroup* group = canvasGroup.get()) tween::Fade(*group, 0.0f, kTagFadeSeconds);
}

// Sets the tag whatever the cash is; the next ChangePriceMat decides it afresh.
void AnotherModel::SetRedTag() {
    if (!tags.empty()) Show(tags[0], false);
    if (tags.size() > 1) Show(tags[1], true);
}
