// The part of the screen flow every stage shares: labels, the transition cover and
// the review request. Each stage's own part is in game/<stage>/UIController.cpp.
#include "game/ui/UIController.h"

#include <string>

#include "engine/services/ReviewManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"

namespace tween = hl::tween;

// Both are defined here, where ReviewManager is a complete type: the unique_ptr member could not
// be destroyed against the header's forward declaration.
UIController::UIController() = default;
UIController::~UIController() = default;

void UIController::Awake() { ClaimInstance(); }

void UIController::OnDestroy() {
    // Until Start has run, the tokens are still their zero defaults and there is nothing to
    // remove.
    if (!subscribed_) return;
    GameManager::GameStarted.Remove(startedToken_);
    GameManager::DiamondsChanged.Remove(diamondsToken_);
}

void UIController::Start() {
    // Both handlers capture `this`, so they must not outlive the component; the tokens kept here
    // let OnDestroy remove them.
    startedToken_ = GameManager::GameStarted.Subscribe([this] { InputMovement_TouchStarted(); });
    diamondsToken_ = GameManager::DiamondsChanged.Subscribe([this] { ShowDiamonds(); });
    subscribed_ = true;
    MoveTransitionRight();
    SetTexts();
    if (InRunStage()) StartRunStage();
}

void UIController::SetTexts() {
    // In the run stage the carried total is overwritten from GameManager and the label is left
    // alone; in other stages the label shows the total as it was carried over.
    if (InRunStage())
        AnotherModelManager::totalMoney = GameManager::Money();
    else if (hl::Text* money = txtMoney.get())
        money->SetText(std::to_string(AnotherModelManager::totalMoney));
    // Levels count from 0 but show from 1, so index 0 reads "Level 1"; adding in 64 bits keeps the
    // largest 32-bit level from overflowing.
    if (hl::Text* level = txtLevel.get()) level->SetText("Level " + std::to_string(int64_t{GameManager::Level()} + 1));
    ShowDiamonds();
}

void UIController::ShowDiamonds() {
    if (hl::Text* diamonds = diamondTxt.get()) diamonds->SetText(std::to_string(GameManager::Diamond()));
}

void UIController::MoveCoverTo(float x) {
    if (hl::RectTransform* cover = transition.get()) tween::AnchorPosX(*cover, x, kCoverSlideSeconds).SetEase(hl::Ease::Linear);
}

void UIController::MoveTransitionRight() { MoveCoverTo(kCoverRight); }
void UIController::MoveTransitionCenter() { MoveCoverTo(kCoverCentre); }

// A slide still running (the reveal of a scene left within its first second) would
// fight the new one, so it ends where it stands.
void UIController::SetLeftPosTransition() {
    hl::RectTransform* cover = transition.get();
    if (cover == nullptr) return;
    tween::Kill(*cover);
    cover->SetAnchoredPosition({kCoverLeft, cover->anchoredPosition().y});
}

void UIController::AndroidReview() { StartRoutine(AndroidReviewCor()); }

// A routine with two waits, one for the request and one for the launch. The manager sits in a
// member rather than a local.
hl::Routine UIController::AndroidReviewCor() {
    _reviewManager = std::make_unique<hl::ReviewManager>();
    const auto request = _reviewManager->RequestReviewFlow();
    hl::WaitUntil requested{[request] { return request->isDone(); }};
    co_await std::move(requested);
    // A failed request ends the routine quietly, before its info is read for the launch.
    if (request->hasError()) co_return;
    const auto launch = _reviewManager->LaunchReviewFlow(request->info());
    hl::WaitUntil launched{[launch] { return launch->isDone(); }};
    co_await std::move(launched);
}
