#pragma once
#include <cstdint>
#include <string_view>

// Names the game's analytics events and fills in their parameters for the four
// backends: the maker's client, the social SDK's app-event log, the general
// backend and the attribution tracker. No event carries more than a level number,
// a placement name or an impression's figures. Main thread.
class AnalyticsExtension {
public:
    static constexpr const char* kExperimentGroupSetKey = "level_experiment_group_set";
    static constexpr const char* kTrackerLogPrefix = "attribution event ";

    static void LogRVWatched(std::string_view placement);  // after a finished rewarded video
    static void LogLevelStarted(int32_t level);
    static void LogLevelCompleted(int32_t level);          // also the tracker's threshold events
    static void LogLevelFailed(int32_t level);
    static void LogWatchedRewarded();
    static void LogTimeSpent(int32_t _time);                // the seconds, as the event's name
    static void LogSkinUnlocked(int32_t id, bool didUse);
    static void LogLevelRetry();
    static void LogTaskStarted(std::string_view taskName);    // `taskName` is not sent
    static void LogTaskCompleted(std::string_view taskName);  // `taskName` is not sent
    static void LogExperimentGroup();                         // once per device

private:
    static void LogLevelTresholds(int32_t level);
};
