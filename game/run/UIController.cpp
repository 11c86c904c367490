// The run stage's part of the screen flow: the tap-to-start prompt with the upgrade
// buttons, the failed panel and the retry. The shared part is in game/ui/UIController.cpp.
#include "game/ui/UIController.h"

#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/services/MakerClient.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/Sfx.h"
#include "game/core/Show.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/RunStageController.h"
#include "game/ui/FitText.h"
#include "game/ui/UpgradeButton.h"

namespace tween = hl::tween;

// True while a Part1Controller instance is alive, which lets the shared controller tell which
// stage it is serving.
bool UIController::InRunStage() { return static_cast<bool>(Part1Controller::instance); }

// Passive income is credited once a launch, before the runner's intro has played; the
// upgrade buttons lay out their prices from the diamonds after it.
void UIController::StartRunStage() {
    if (!GameManager::SessionStarted) GameManager::CheckPassiveIncome();
    if (GameManager::Level() == kReviewLevel) AndroidReview();
    for (const hl::Ref<hl::CanvasGroup>& group : upgradeButtons)
        if (hl::CanvasGroup* g = group.get())
            if (UpgradeButton* button = g->gameObject().GetComponent<UpgradeButton>()) button->Open();
}

void UIController::OpenTapToStart() {
    Show(tapToStart, true);
    Show(tutorial, true);
    OpenUpgradeButton();
}

// Changes opacity only; it does not activate a button's object.
void UIController::OpenUpgradeButton() {
    for (const hl::Ref<hl::CanvasGroup>& button : upgradeButtons)
        if (hl::CanvasGroup* group = button.get()) tween::Fade(*group, 1.0f, kUpgradeFadeInSeconds);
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
        group->interactable = false;  // she is running: a purchase now would set her cash mid-run
        tween::Fade(*group, 0.0f, kUpgradeFadeOutSeconds).OnComplete([group] { group->gameObject().SetActive(false); });
    }
}

// Cash of 40 against a price of 120 reads "Not enough cash: $40, she costs $120".
std::string UIController::NotEnoughCash(int32_t cash, int32_t price) {
    return "Not enough cash: $" + std::to_string(cash) + ", she costs $" + std::to_string(price);
}

std::string UIController::TooFewModels(size_t hired, size_t needed) {
    return "Too few models: " + std::to_string(hired) + " of " + std::to_string(needed);
}

void UIController::OpenFailedPanel(bool atGate, const std::string& reason) {
    if (notAgainFailed) return;
    if (hl::Text* line = failedReason.get()) {
        line->SetText(reason);
        FitText::ToWidth(*line, line->fontSize);  // a long reason shrinks rather than run off the screen
    }
    hl::MakerClient::LevelFailed(GameManager::LevelNumber());
    hl::Haptics::Play(hl::HapticKind::Failure);
    Sfx::Play(SfxCue::Fail);
    notAgainFailed = true;
    Invoke(&UIController::FadeFailedPanel, atGate ? kFailedAtGateDelay : kFailedAtEndDelay);
}

void UIController::FadeFailedPanel() {
    hl::CanvasGroup* panel = failedPanel.get();
    if (panel == nullptr) return;
    // The object must be active before the fade, or the panel would stay invisible whatever its
    // opacity.
    panel->gameObject().SetActive(true);
    tween::Fade(*panel, 1.0f, kFailedPanelFadeSeconds);
}

// Drops the run's cash, outfit generator and list of hired models, but leaves the saved level
// alone, so the reloaded stage picks the same definition again. The models themselves are not
// destroyed here, only the registry's references. The scene load is delayed so that the transition
// started here has time to run.
void UIController::RetryLevel() {
    GameManager::SetMoney(0);
    if (ClothesManager* generator = ClothesManager::instance.get()) hl::Destroy(generator->gameObject());
    SetLeftPosTransition();
    MoveTransitionCenter();
    if (AnotherModelManager* registry = AnotherModelManager::instance.get()) registry->activeAnotherModels.clear();
    Invoke(&UIController::RestartLevel, kRestartDelay);
}

void UIController::RestartLevel() { hl::World::Get().LoadScene(scenes::kRun); }
