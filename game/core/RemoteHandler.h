#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

// The game's accessor for remotely tuned values. Persists across scene loads; the
// first one to wake wins and later copies destroy themselves. Nothing is cached:
// every call asks the remote-config client again, so a value that arrives later
// takes effect at the next call.
class RemoteHandler : public hl::Component, public hl::FirstWins<RemoteHandler> {
public:
    static constexpr const char* kAdsEnabledKey = "ads_enabled";
    static constexpr bool kAdsEnabledDefault = true;
    static constexpr const char* kInterstitialFreqKey = "interstitial_freq";
    static constexpr int32_t kInterstitialFreqDefault = 30;
    static constexpr const char* kFirstInterLevelKey = "first_inter_level";
    static constexpr int32_t kFirstInterLevelDefault = 2;
    static constexpr const char* kAccuracyRateModeKey = "accuracy_rate_mode_active";
    static constexpr bool kAccuracyRateModeDefault = true;
    static constexpr const char* kMovementSpeedKey = "movement_speed";
    static constexpr float kMovementSpeedDefault = 2.8f;
    // Safe bounds: faster, she would cross the end trigger between two physics steps;
    // a longer gap between ads than a day means none.
    static constexpr float kMaxMovementSpeed = 20.0f;
    static constexpr int32_t kMaxInterstitialFreq = 86400;

    bool AdsEnabled() const;
    int32_t GetInterstitialFreq() const;  // seconds between ads; not above 0 reads as the default, above the bound as the bound
    int32_t GetFirstInterLevel() const;   // level index
    bool AccuracyRateModeIsActive() const;
    float GetMovementSpeed() const;       // world units per second; NaN, infinite or not above 0 reads as the default,
                                          // above kMaxMovementSpeed as that

    void Awake() override;
};
