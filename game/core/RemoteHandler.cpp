/*
 * Pairs each tuned value with its key and default, plus an upper bound for the ad gap and movement
 * speed, and leaves the look-up to RemoteConfig.
 */
#include "game/core/RemoteHandler.h"

#include "engine/runtime/World.h"
#include "engine/services/RemoteConfig.h"

using hl::RemoteConfig;

bool RemoteHandler::AdsEnabled() const { return RemoteConfig::GetBool(kAdsEnabledKey, kAdsEnabledDefault); }

int32_t RemoteHandler::GetInterstitialFreq() const {
    return RemoteConfig::GetPositiveInt(kInterstitialFreqKey, kInterstitialFreqDefault, kMaxInterstitialFreq);
}

int32_t RemoteHandler::GetFirstInterLevel() const {
    // Read without a positive-only getter because 0 is a valid level index: it allows ads from the
    // first level.
    return RemoteConfig::GetInt(kFirstInterLevelKey, kFirstInterLevelDefault);
}

bool RemoteHandler::AccuracyRateModeIsActive() const {
    return RemoteConfig::GetBool(kAccuracyRateModeKey, kAccuracyRateModeDefault);
}

float RemoteHandler::GetMovementSpeed() const {
    return RemoteConfig::GetPositiveFloat(kMovementSpeedKey, kMovementSpeedDefault, kMaxMovementSpeed);
}

void RemoteHandler::Awake() { ClaimInstance(); }
