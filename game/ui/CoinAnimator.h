#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

// The reward's flying diamonds: its child objects are the coins. They burst out
// around the panel, then fly one after another into the target (by default the
// heads-up diamond counter) and vanish there.
class CoinAnimator : public hl::Component {
public:
    static constexpr float kBetweenBursts = 0.01f;
    static constexpr float kBurstScaleSeconds = 0.08f;
    static constexpr float kBurstMoveSeconds = 0.2f;
    static constexpr float kBurstSpread = 250.0f;  // canvas units each way
    static constexpr float kFlyScale = 0.5f;
    static constexpr float kFlySeconds = 0.6f;

    hl::Ref<hl::GameObject> target;  // where the coins fly; filled in by AnimateCoinsTo when empty
    bool fasterAnimated = false;     // kept for callers; nothing reads it

    // Picks the target (the given one when none is set, else the diamond counter) and starts the flight.
    void AnimateCoinsTo(hl::GameObject* to, bool b);
    void AnimateSingleCoin(hl::Transform& t);

private:
    hl::Routine AnimateCoins();
    void FlyIn(hl::Transform& coin);
};
