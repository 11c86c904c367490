/*
 * Turns game moments into calls on the analytics backends, keeping no state beyond one saved flag.
 * Level start, completion and failure go to the maker's client and then to the social log, which
 * is skipped while its SDK is uninitialised. Completion first tries the attribution thresholds,
 * whose tokens are cut from one build-setting string that is validated at compile time.
 */
#include "game/services/AnalyticsExtension.h"

#include <array>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Prefs.h"
#include "engine/services/AttributionTracker.h"
#include "engine/services/GeneralAnalytics.h"
#include "engine/services/MakerClient.h"
#include "engine/services/SocialAppEvents.h"
#include "game/core/GameManager.h"

using hl::SocialAppEvents;

namespace {

constexpr const char* kWatchedRewarded = "WatchedRewarded";
constexpr const char* kRewardedImpressionPlacement = "rw_ad_impression";
constexpr const char* kLevelParameter = "Level";

// The tracker account's tokens are a build setting, one per level threshold, in this order.
constexpr std::array<int32_t, 5> kTrackerThresholds = {10, 20, 30, 40, 50};
constexpr std::string_view kTrackerTokens = HEMLINE_TRACKER_TOKENS;
constexpr size_t kTokenLength = 6;
constexpr size_t kTokenStride = kTokenLength + 1;  // a comma after each token but the last

// Tokens sit at fixed offsets: index 2 starts at 2 * 7 = 14 and ends at 19, with its comma at 20.
constexpr std::string_view TrackerToken(size_t index) { return kTrackerTokens.substr(index * kTokenStride, kTokenLength); }

constexpr bool IsTokenChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

constexpr bool TrackerTokensWellFormed() {
    // Five tokens and four commas make 5 * 7 - 1 = 34 characters; checking this first keeps the
    // offsets used below inside the string.
    if (kTrackerTokens.size() != kTrackerThresholds.size() * kTokenStride - 1) return false;
    for (size_t i = 0; i < kTrackerTokens.size(); ++i) {
        const bool separator = i % kTokenStride == kTokenLength;
        if (separator ? kTrackerTokens[i] != ',' : !IsTokenChar(kTrackerTokens[i])) return false;
    }
    for (size_t a = 0; a < kTrackerThresholds.size(); ++a)
        for (size_t b = a + 1; b < kTrackerThresholds.size(); ++b)
            if (TrackerToken(a) == TrackerToken(b)) return false;
    return true;
}
static_assert(TrackerTokensWellFormed(),
              "HEMLINE_TRACKER_TOKENS: five distinct tokens of six lowercase letters or digits, comma-separated");

void LogSocialLevelEvent(std::string_view name, int32_t level) {
    SocialAppEvents& social = SocialAppEvents::Get();
    // Until the SDK is initialised the event is skipped here and not kept for later.
    if (social.IsInitialized()) social.LogAppEvent(name, {{kLevelParameter, level}});
}

}  // namespace

void AnalyticsExtension::LogRVWatched(std::string_view placement) {
    hl::MakerClient::CustomEvent(placement, GameManager::Level());
}

void AnalyticsExtension::LogLevelStarted(int32_t level) {
    hl::MakerClient::LevelStarted(level);
    LogSocialLevelEvent("Level Started", level);
}

void AnalyticsExtension::LogLevelCompleted(int32_t level) {
    LogLevelTresholds(level);
    hl::MakerClient::LevelCompleted(level);
    LogSocialLevelEvent("Level Completed", level);
}

void AnalyticsExtension::LogLevelFailed(int32_t level) {
    hl::MakerClient::LevelFailed(level);
    LogSocialLevelEvent("Level Failed", level);
}

void AnalyticsExtension::LogWatchedRewarded() {
    LogRVWatched(kRewardedImpressionPlacement);
    SocialAppEvents::Get().LogAppEvent(kWatchedRewarded);
    hl::GeneralAnalytics::Get().LogEvent(kWatchedRewarded);
}

void AnalyticsExtension::LogTimeSpent(int32_t _time) { SocialAppEvents::Get().LogAppEvent(std::to_string(_time)); }

void AnalyticsExtension::LogSkinUnlocked(int32_t id, bool didUse) {
    SocialAppEvents& social = SocialAppEvents::Get();
    if (social.IsInitialized()) social.LogAppEvent("Skin Unlocked", {{"id", id}, {"Used", didUse}});
}

void AnalyticsExtension::LogLevelRetry() { LogSocialLevelEvent("Level Retry", GameManager::LevelNumber()); }

// Sends the same event name as LogLevelStarted, with the level taken from GameManager, so the
// social log cannot tell the two apart.
void AnalyticsExtension::LogTaskStarted(std::string_view) { LogSocialLevelEvent("Level Started", GameManager::LevelNumber()); }

void AnalyticsExtension::LogTaskCompleted(std::string_view) {
    LogSocialLevelEvent("Level Completed", GameManager::LevelNumber());
}

void AnalyticsExtension::LogExperimentGroup() {
    // A call made before the SDK is ready leaves the flag unset, so a later call can still send
    // the event.
    if (!SocialAppEvents::Get().IsInitialized() || hl::Prefs::HasKey(kExperimentGroupSetKey)) return;
    hl::Prefs::SetInt(kExperimentGroupSetKey, 1);
    SocialAppEvents::Get().LogAppEvent("ab_experiment_group", {});
}

// Matches the level exactly: 20 hits index 1 and sends the token at offset 7, while 21 sends
// nothing. Nothing is remembered, so completing level 20 again sends its token again.
void AnalyticsExtension::LogLevelTresholds(int32_t level) {
    for (size_t i = 0; i < kTrackerThresholds.size(); ++i) {
        if (level != kTrackerThresholds[i]) continue;
        const std::string_view token = TrackerToken(i);
        hl::Log::Error("{}{}", kTrackerLogPrefix, token);
        hl::AttributionTracker::TrackEvent(token);
    }
}
