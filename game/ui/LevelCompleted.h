#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

namespace hl {
class Text;
}
class AnimatedMultiplier;
class CoinAnimator;

// The level-complete panel: shows the jury's diamonds under the swinging multiplier,
// pays them multiplied after a watched video or plain from the collect button that
// opens after a short wait, then flies the coins, credits the diamonds and loads the
// next level. Collect and claim pay once between them.
class LevelCompleted : public hl::Component {
public:
    static constexpr const char* kCollectWaitKey = "collect_button_wait_time";
    static constexpr float kCollectWaitDefault = 3.0f;
    static constexpr float kCollectWaitMax = 60.0f;  // a longer remote wait would look like a panel with no way on
    static constexpr float kCollectOpenSeconds = 0.4f;
    static constexpr float kPanelFadeSeconds = 0.25f;
    static constexpr float kCreditWait = 1.0f;
    static constexpr float kCoverWait = 0.02f;
    static constexpr float kCoverSlideWait = 1.0f;
    static constexpr const char* kMultiplierPlacement = "rw_multiplier_diamond";

    hl::Ref<AnimatedMultiplier> animatedMultiplier;
    hl::Ref<hl::Text> txt;                  // the base diamonds
    hl::Ref<CoinAnimator> coinAnimator;
    hl::Ref<hl::GameObject> collectButton;  // grows to scale 1 when it opens

    void StartAnimated(int32_t i);
    void OpenCollectButton();
    // The claim button: freezes the multiplier and offers a video; watched, the diamonds multiply.
    void RewardedWatch();
    // The collect button (and a watched claim): pays out and leaves for the next level.
    void Next();

    bool paidOut() const { return paidOut_; }

private:
    hl::Routine NextLevel();
    void OnRewarded(bool watched);

    bool paidOut_ = false;  // Next ran: neither button pays again
};
