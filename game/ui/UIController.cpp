#include "game/ui/UIController.h"

#include <string>

#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/services/MakerClient.h"
#include "engine/services/ReviewManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/RunStageController.h"

namespace tween = hl::tween;

namespace {

hl::Tween FadeGroup(hl::CanvasGroup& group, float alpha, float seconds) {
    hl::CanvasGroup* g = &group;
    return tween::To(group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, seconds);
}

void Show(const hl::Ref<hl::GameObject>& object, bool shown) {
    if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

UIController::UIController() = default;
UIController::~UIController() = default;

bool UIController::InRunStage() { return static_cast<bool>(Part1Controller::instance); }

void UIController::Awake() { instance = hl::Ref<UIController>(this); }

void UIController::OnDestroy() {
    if (subscribed_) {
        GameManager::GameStarted.Remove(startedToken_);
        GameManager::DiamondsChanged.Remove(diamondsToken_);
    }
    hl::ReleaseInstance(instance, *this);
}

void UIController::Start() {
    startedToken_ = GameManager::GameStarted.Subscribe([this] { InputMovement_TouchStarted(); });
    diamondsToken_ = GameManager::DiamondsChanged.Subscribe([this] { ShowDiamonds(); });
    subscribed_ = true;
    MoveTransitionRight();
    SetTexts();
    if (InRunStage() && !GameManager::SessionStarted) GameManager::CheckPassiveIncome();
    if (InRunStage() && GameManager::Level() == kReviewLevel) AndroidReview();
}

void UIController::SetTexts() {
    if (InRunStage())
        AnotherModelManager::totalMoney = GameManager::Money();
    else if (hl::Text* money = txtMoney.get())
        money->SetText(std::to_string(AnotherModelManager::totalMoney));
    if (hl::Text* level = txtLevel.get()) level->SetText("Level " + std::to_string(int64_t{GameManager::Level()} + 1));
    ShowDiamonds();
}

void UIController::ShowDiamonds() {
    if (hl::Text* diamonds = diamondTxt.get()) diamonds->SetText(std::to_string(GameManager::Diamond()));
}

void UIController::OpenTapToStart() {
    Show(tapToStart, true);
    Show(tutorial, true);
    OpenUpgradeButton();
}

void UIController::OpenUpgradeButton() {
    for (const hl::Ref<hl::CanvasGroup>& button : upgradeButtons)
        if (hl::CanvasGroup* group = button.get()) FadeGroup(*group, 1.0f, kUpgradeFadeInSeconds);
}

// Once per scene: a second tap (or one after a failure) must not start a stopped runner again.
void UIController::StartGame() {
    if (runStarted_) return;
    runStarted_ = true;
    Show(tapToStart, false);
    Show(tutorial, false);
    if (GameManager* session = GameManager::instance.get()) session->StartGame();
}

void UIController::InputMovement_TouchStarted() {
    if (!InRunStage()) return;
    hl::Haptics::Play(hl::HapticKind::Selection);
    for (const hl::Ref<hl::CanvasGroup>& button : upgradeButtons) {
        hl::CanvasGroup* group = button.get();
        if (group == nullptr) continue;
        FadeGroup(*group, 0.0f, kUpgradeFadeOutSeconds).OnComplete([group] { group->gameObject().SetActive(false); });
    }
}

void UIController::MoveCoverTo(float x) {
    hl::RectTransform* cover = transition.get();
    if (cover == nullptr) return;
    tween::AnchorPosX(
        *cover, [cover] { return cover->anchoredPosition(); },
        [cover](const glm::vec2& p) { cover->SetAnchoredPosition(p); }, x, kCoverSlideSeconds)
        .SetEase(hl::Ease::Linear);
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

void UIController::OpenFailedPanel(bool atGate) {
    if (notAgainFailed) return;
    hl::MakerClient::LevelFailed(GameManager::LevelNumber());
    hl::Haptics::Play(hl::HapticKind::Failure);
    notAgainFailed = true;
    Invoke(&UIController::FadeFailedPanel, atGate ? kFailedAtGateDelay : kFailedAtEndDelay);
}

void UIController::FadeFailedPanel() {
    hl::CanvasGroup* panel = failedPanel.get();
    if (panel == nullptr) return;
    panel->gameObject().SetActive(true);
    FadeGroup(*panel, 1.0f, kFailedPanelFadeSeconds);
}

void UIController::RetryLevel() {
    GameManager::SetMoney(0);
    if (ClothesManager* generator = ClothesManager::instance.get()) hl::Destroy(generator->gameObject());
    SetLeftPosTransition();
    MoveTransitionCenter();
    if (AnotherModelManager* registry = AnotherModelManager::instance.get()) registry->activeAnotherModels.clear();
    Invoke(&UIController::RestartLevel, kRestartDelay);
}

void UIController::RestartLevel() { hl::World::Get().LoadScene(kRunScene); }

void UIController::AndroidReview() { StartRoutine(AndroidReviewCor()); }

hl::Routine UIController::AndroidReviewCor() {
    _reviewManager = std::make_unique<hl::ReviewManager>();
    const auto request = _reviewManager->RequestReviewFlow();
    hl::WaitUntil requested{[request] { return request->isDone(); }};
    co_await std::move(requested);
    if (request->hasError()) co_return;
    const auto launch = _reviewManager->LaunchReviewFlow(request->info());
    hl::WaitUntil launched{[launch] { return launch->isDone(); }};
    co_await std::move(launched);
}
