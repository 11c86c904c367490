#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace hl {
class Button;
class Image;
class Text;
}  // namespace hl

enum class UpgradeType { startingCoin = 0, passiveIncome = 1 };

// One of the two upgrades on the run stage's start screen: more starting cash or
// more passive income. Paid in diamonds along a capped price curve, or for free by
// watching a rewarded video when the diamonds are short. Absent in the first level.
class UpgradeButton : public hl::Component {
public:
    // Diamonds for the next level up from upgrade level `level` (from 1): min + increase × (level − 1), within [min, max].
    struct PriceCurve {
        int32_t min, increase, max;
        int32_t At(int32_t level) const;
    };
    static constexpr PriceCurve kCoinPrices{25, 25, 100};    // the starting-cash upgrade's editor values
    static constexpr PriceCurve kIncomePrices{25, 25, 100};  // the passive-income upgrade's editor values

    static constexpr int32_t kStartingMoneyStep = 50;  // cash added per starting-cash upgrade
    static constexpr float kCountUpSeconds = 0.1f;
    static constexpr float kPulseSize = 0.04f;
    static constexpr float kPulseSeconds = 0.8f;
    static constexpr float kArrowFrom = -30.0f;        // anchored Y of the arrow's jump
    static constexpr float kArrowTo = 30.0f;
    static constexpr float kArrowSeconds = 0.2f;
    static constexpr float kArrowPeakAlpha = 0.4f;

    UpgradeType type = UpgradeType::startingCoin;
    hl::Ref<UpgradeButton> anotherUpgradeButton;  // refreshed after every upgrade
    hl::Ref<hl::Text> txtLevel;                   // "LVL N"
    hl::Ref<hl::Text> txtPrice;
    hl::Ref<hl::Image> Arrow;                     // jumps on each upgrade
    hl::Ref<hl::Button> btn;                      // not interactable while its video plays
    float loopDelay = 0.0f;                       // seconds before the idle pulse starts
    int32_t price = 1000;                         // recomputed before any use
    hl::Ref<hl::GameObject> pricePanel;           // shown while affordable
    hl::Ref<hl::GameObject> freeAdPanel;          // shown while the video is offered instead
    int32_t coinupgrade_min_cost = kCoinPrices.min;
    int32_t coinupgrade_increase_cost = kCoinPrices.increase;
    int32_t coinupgrade_max_cost = kCoinPrices.max;
    int32_t incomeupgrade_min_cost = kIncomePrices.min;
    int32_t incomeupgrade_increase_cost = kIncomePrices.increase;
    int32_t incomeupgrade_max_cost = kIncomePrices.max;

    // The button's click: buys with diamonds, or offers the video when they are short.
    void WatchAdOrUpgrade();
    // Price, colours, panels and the idle pulse; the argument is not used.
    void SetLayout(UpgradeType ignored);
    void SetPrice();
    bool CanPurchase() const;
    bool IsRewardForAd() const { return !CanPurchase(); }
    // One level up; `forVideo` when a watched video paid for it.
    void Upgrade(bool forVideo);

    int32_t UpgradeLevel() const;  // StartingCoinLevel or PassiveIncomeLevel, by type

    // The stage's opening, once the diamonds are known (after passive income): hidden in
    // the first level, else its level and price laid out. Called by the screen flow.
    void Open();

private:
    void ShowLevel();
    void JumpArrow();
    void CountCashUp(int32_t from, int32_t to);
    void SetInteractable(bool on);
};
