#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

// The runner: the fashion designer the player steers. Gate models read her cash
// (price tags), her position (following) and her push-back distance and time.
class FashionDesigner : public hl::Component {
public:
    static constexpr float kDefaultHitZPos = 5.0f;     // units pushed back along Z
    static constexpr float kDefaultHitZSpeed = 0.75f;  // seconds the push-back takes

    static inline hl::Ref<FashionDesigner> instance;  // the one that woke last

    int32_t totalMoney = 0;  // current cash, never below 0
    float hitZPos = kDefaultHitZPos;
    float hitZSpeed = kDefaultHitZSpeed;

    void Awake() override;
    void OnDestroy() override;
};
