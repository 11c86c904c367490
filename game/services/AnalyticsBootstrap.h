#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/EventOf.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "engine/services/HouseAdNetwork.h"

// Starts the general analytics backend once per run and forwards every ad
// impression to it. Persists across scene loads; the first one wins and a later
// copy removes itself in its wake.
class AnalyticsBootstrap : public hl::Component, public hl::FirstWins<AnalyticsBootstrap> {
public:
    static constexpr const char* kAdPlatform = "ironSource";
    static constexpr const char* kCurrency = "USD";
    static inline hl::Ref<AnalyticsBootstrap>& Instance = instance;  // null until the first one wakes


    void Awake() override;
    void OnDestroy() override;

private:
    static void StartGeneralBackend();
    static void ForwardImpression(const hl::ImpressionData& impression);

    hl::EventOf<hl::ImpressionData>::Token impressionToken_ = 0;  // 0: a losing copy subscribed nothing
};
