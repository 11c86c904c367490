/*
 * Takes the level's diamonds from display to pay-out. StartAnimated sets the dial going and delays
 * the collect button; a watched video multiplies the session's diamonds and then goes through the
 * same Next as a plain collect. Next latches paidOut_, clears the panel away and starts NextLevel,
 * which stores the balance before any waiting and then leaves the scene.
 */
#include "game/ui/LevelCompleted.h"

#include <string>

#include "engine/runtime/Rounding.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsExtension.h"
#include "game/ui/AnimatedMultiplier.h"
#include "game/ui/CoinAnimator.h"
#include "game/ui/UIController.h"

void LevelCompleted::StartAnimated(int32_t i) {
    if (hl::Text* label = txt.get()) label->SetText(std::to_string(i));
    if (AnimatedMultiplier* dial = animatedMultiplier.get()) dial->Activate(i);
    Invoke(&LevelCompleted::OpenCollectButton, hl::RemoteConfig::GetPositiveFloat(kCollectWaitKey, kCollectWaitDefault, kCollectWaitMax));
}

void LevelCompleted::OpenCollectButton() {
    if (hl::GameObject* button = collectButton.get()) hl::tween::Scale(button->transform(), 1.0f, kCollectOpenSeconds);
}

// No second video while one is pending, and none once the panel has paid out.
void LevelCompleted::RewardedWatch() {
    if (paidOut_ || AdsManager::rewardedPending()) return;
    // Stopped before the video is requested, so the multiplier paid later is the one the player
    // saw when pressing.
    if (AnimatedMultiplier* dial = animatedMultiplier.get()) dial->Stop();
    AdsManager* ads = AdsManager::instance.get();
    if (ads == nullptr) return;
    ads->ShowRewarded(*this, [this](bool watched) { OnRewarded(watched); });
}

// A declined video leaves the needle stopped and the panel open for collect or another try.
void LevelCompleted::OnRewarded(bool watched) {
    // Checked again because collect may have been pressed while the video was pending; the plain
    // pay-out then stands.
    if (!watched || paidOut_) return;
    AnalyticsExtension::LogRVWatched(kMultiplierPlacement);
    GameManager* session = GameManager::instance.get();
    const AnimatedMultiplier* dial = animatedMultiplier.get();
    // Has to happen before Next, as NextLevel credits whatever currentDiamond holds: 12 at a
    // multiplier of 4 pays 48.
    if (session != nullptr && dial != nullptr) session->currentDiamond *= dial->multi;
    Next();
}

void LevelCompleted::Next() {
    if (paidOut_) return;
    // Set before any other work, so a second press or a late video result returns at once.
    paidOut_ = true;
    if (AnimatedMultiplier* dial = animatedMultiplier.get()) dial->Stop();
    UIController* ui = UIController::instance.get();
    CoinAnimator* coins = coinAnimator.get();
    // Moved out from under the panel, so its fade does not take the flying coins with it.
    if (coins != nullptr && ui != nullptr) coins->transform().SetParent(&ui->transform());
    if (hl::CanvasGroup* panel = gameObject().GetComponent<hl::CanvasGroup>()) {
        panel->interactable = false;
        hl::tween::Fade(*panel, 0.0f, kPanelFadeSeconds);
    }
    if (coins != nullptr) coins->AnimateCoinsTo(nullptr, false);
    StartRoutine(NextLevel());
}

hl::Routine LevelCompleted::NextLevel() {
    GameManager* session = GameManager::instance.get();
    // One write, so a kill keeps the whole pay-out or none; the level advanced before the panel opened.
    GameManager::SetDiamond(hl::SaturatingAdd(GameManager::Diamond(), session != nullptr ? session->currentDiamond : 0));
    // Raised after the write, so listeners that read the balance get the new one.
    GameManager::DiamondsChanged.Raise();
    co_await hl::WaitForSeconds{kCreditWait};
    if (UIController* ui = UIController::instance.get()) ui->SetLeftPosTransition();
    hl::Haptics::Play(hl::HapticKind::SoftImpact);
    co_await hl::WaitForSeconds{kCoverWait};
    if (UIController* ui = UIController::instance.get()) ui->MoveTransitionCenter();
    co_await hl::WaitForSeconds{kCoverSlideWait};
    // The scene load follows at once and does not wait for the ad to close.
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
    hl::World::Get().LoadScene(scenes::kRun);
}
