/*
 * Runs one upgrade button of the run stage's start screen, from laying out its price to buying a
 * level. The screen flow calls the opening step, which writes the level and hands over to the
 * layout; a press then goes either straight to the purchase or through a rewarded video first.
 * Both paths end in the same purchase step, which saves first and touches the screen only if the
 * save succeeded. Level, diamonds and cash live in GameManager, so the two buttons share one
 * diamond balance and each purchase lays out both again. The affordability test reads the stored
 * price, so the price has to be recomputed before it.
 */
#include "game/ui/UpgradeButton.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Prefs.h"
#include "engine/runtime/Rounding.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameManager.h"
#include "game/core/Show.h"
#include "game/run/FashionDesigner.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsExtension.h"
#include "game/ui/UIController.h"

namespace tween = hl::tween;

namespace {

constexpr glm::vec4 kAffordableText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShortText{1.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* kIncomePlacement = "rw_offline_income";
constexpr const char* kStartingMoneyPlacement = "rw_starting_money";

void SetText(const hl::Ref<hl::Text>& label, const std::string& text) {
    if (hl::Text* t = label.get()) t->SetText(text);
}

}  // namespace

int32_t UpgradeButton::UpgradeLevel() const {
    return type == UpgradeType::passiveIncome ? GameManager::PassiveIncomeLevel() : GameManager::StartingCoinLevel();
}

void UpgradeButton::Open() {
    // Level counts from 0, so this is the first level; the button is hidden before anything is
    // laid out and no pulse is started on it.
    if (GameManager::Level() <= 0) {
        gameObject().SetActive(false);
        return;
    }
    ShowLevel();
    SetLayout(type);
}

void UpgradeButton::ShowLevel() { SetText(txtLevel, "LVL " + std::to_string(UpgradeLevel())); }

// With 25, 25, 100: level 1 costs 25, level 3 costs 25 + 25 × 2 = 75, and level 5 would cost 125
// but is held at 100. A level below 1 still costs min.
int32_t UpgradeButton::PriceCurve::At(int32_t level) const {
    // Widened so a very high level cannot overflow before the clamp.
    const int64_t curve = int64_t{min} + int64_t{increase} * (int64_t{level} - 1);
    // std::clamp needs its bounds in order, so a max set below min counts as min and the price
    // stays flat there.
    return static_cast<int32_t>(std::clamp<int64_t>(curve, min, std::max(min, max)));
}

void UpgradeButton::SetPrice() {
    const bool income = type == UpgradeType::passiveIncome;
    const PriceCurve curve = income ? PriceCurve{incomeupgrade_min_cost, incomeupgrade_increase_cost, incomeupgrade_max_cost}
                                    : PriceCurve{coinupgrade_min_cost, coinupgrade_increase_cost, coinupgrade_max_cost};
    price = curve.At(UpgradeLevel());
    SetText(txtPrice, std::to_string(price));
}

// An exact balance is enough. The answer is only as fresh as the last SetPrice.
bool UpgradeButton::CanPurchase() const { return GameManager::Diamond() >= price; }

void UpgradeButton::SetLayout(UpgradeType /*ignored*/) {
    SetPrice();
    if (CanPurchase()) {
        // The pulse loops without end and the layout runs again after each purchase, so a running
        // one is kept instead of a second being stacked on the same transform.
        if (!tween::IsTweening(transform()))
            tween::PunchScale(transform(), glm::vec3(kPulseSize), kPulseSeconds, 1, 1.0f)
                .SetEase(hl::Ease::InOutSine)
                .SetLoops(-1, hl::LoopType::Restart)
                .SetDelay(loopDelay);
        if (hl::Text* t = txtPrice.get()) t->color = kAffordableText;
    } else {
        tween::Kill(transform(), true);
        if (hl::Text* t = txtPrice.get()) t->color = kShortText;
    }
    // Both panels follow the same test, so one is shown exactly when the other is hidden.
    Show(pricePanel, !IsRewardForAd());
    Show(freeAdPanel, IsRewardForAd());
}

void UpgradeButton::SetInteractable(bool on) {
    if (hl::Button* b = btn.get()) b->interactable = on;
}

void UpgradeButton::WatchAdOrUpgrade() {
    if (!IsRewardForAd()) {
        Upgrade(false);
        return;
    }
    AdsManager* ads = AdsManager::instance.get();
    if (ads == nullptr) return;
    // Switched off before the video is asked for, so a second press cannot ask for another; both
    // outcomes below switch it on again.
    SetInteractable(false);
    ads->ShowRewarded(*this, [this](bool watched) {
        if (!watched) {
            SetInteractable(true);
            return;
        }
        AnalyticsExtension::LogRVWatched(type == UpgradeType::passiveIncome ? kIncomePlacement : kStartingMoneyPlacement);
        SetInteractable(true);
        Upgrade(true);
    });
}

void UpgradeButton::Upgrade(bool forVideo) {
    const bool startingCoin = type == UpgradeType::startingCoin;
    // Read before the save changes it: it is both the base of the new amount and the number the
    // count-up starts from.
    const int32_t cashBefore = GameManager::StartingMoney();
    // The price, the level and the cash are one commit: a kill never leaves a purchase half made.
    const bool saved = hl::Prefs::Batch([&] {
        if (!forVideo) GameManager::SetDiamond(GameManager::Diamond() - price);
        if (startingCoin) {
            GameManager::SetStartingCoinLevel(hl::SaturatingAdd(GameManager::StartingCoinLevel(), 1));
            GameManager::SetStartingMoney(hl::SaturatingAdd(cashBefore, kStartingMoneyStep));
        } else {
            GameManager::SetPassiveIncomeLevel(hl::SaturatingAdd(GameManager::PassiveIncomeLevel(), 1));
        }
    });
    if (!saved) return;  // the save said why; nothing was bought
    if (!forVideo)
        if (UIController* ui = UIController::instance.get())
            if (hl::Text* diamonds = ui->diamondTxt.get()) diamonds->SetText(std::to_string(GameManager::Diamond()));
    ShowLevel();
    SetPrice();
    JumpArrow();
    SetLayout(type);
    // The other button draws on the same diamonds. With 60 diamonds and both at 50, buying here
    // leaves 10, so the other turns red and offers its video.
    if (UpgradeButton* other = anotherUpgradeButton.get()) other->SetLayout(other->type);

    if (!startingCoin) return;
    // The cash is saved with the purchase; the count-up only shows it.
    if (FashionDesigner* runner = FashionDesigner::instance.get()) runner->totalMoney = GameManager::StartingMoney();
    CountCashUp(cashBefore, GameManager::StartingMoney());
}

void UpgradeButton::JumpArrow() {
    hl::Image* arrow = Arrow.get();
    if (arrow == nullptr) return;
    // A quick second upgrade can arrive while the arrow is still moving; the old tweens are ended
    // so the jump starts over from its own values.
    tween::Kill(*arrow, true);
    hl::RectTransform* rect = arrow->gameObject().GetComponent<hl::RectTransform>();
    if (rect) tween::Kill(*rect, true);
    arrow->SetAlpha(0.0f);
    // Two yoyo loops take the alpha up to 0.4 and back to 0, 0.4 s in all; the climb below takes
    // only the first 0.2 s, so the arrow fades out at the top.
    tween::Fade(*arrow, kArrowPeakAlpha, kArrowSeconds)
        .SetEase(hl::Ease::InOutSine)
        .SetLoops(2, hl::LoopType::Yoyo);
    if (rect == nullptr) return;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, kArrowFrom});
    tween::AnchorPosY(*rect, kArrowTo, kArrowSeconds).SetEase(hl::Ease::InOutSine);
}

void UpgradeButton::CountCashUp(int32_t from, int32_t to) {
    UIController* ui = UIController::instance.get();
    hl::Text* label = ui ? ui->txtMoney.get() : nullptr;
    if (label == nullptr) return;
    tween::Int(*label, from, to, kCountUpSeconds, [label](int v) { label->SetText(std::to_string(v)); })
        .SetEase(hl::Ease::Linear);
}
