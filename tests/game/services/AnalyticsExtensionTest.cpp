/*
 * Calls the static AnalyticsExtension functions and checks which backends receive a line, in what
 * order and with which parameters. The backends write to one shared AnalyticsLog, so a test reads
 * the whole run back either as short "backend:event" strings or as full JSON. Whether the social
 * SDK has been started decides the outcome of many calls, so tests start it explicitly or leave it
 * off on purpose. The stored level and the preferences also feed into the events.
 */
#include "game/services/AnalyticsExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/GeneralAnalytics.h"
#include "engine/services/SocialAppEvents.h"
#include "game/core/GameManager.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"

using hl::AnalyticsLog;
using hl::Prefs;
using hl::World;

namespace {

// "backend:event" for each line of this run, in order.
std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& line : AnalyticsLog::Events())
        out.push_back(line["backend"].get<std::string>() + ":" + line["event"].get<std::string>());
    return out;
}

// The colon is part of the prefix, so a backend whose name merely begins with the requested one
// does not match.
std::vector<std::string> LinesOf(std::string_view backend) {
    std::vector<std::string> out;
    for (const std::string& line : Lines())
        if (line.starts_with(std::string(backend) + ":")) out.push_back(line);
    return out;
}

class AnalyticsExtensionTest : public hl::test::FreshProcess {
protected:
    LogCapture quiet;  // tracker events are announced at error level
    // The social SDK reports itself initialised a frame after its start-up.
    static void StartSocialSdk() {
        hl::SocialAppEvents::Get().Start();
        World::Get().Step(0.01f);
    }
};

TEST_F(AnalyticsExtensionTest, OnlyThresholdLevelsSendATrackerEvent) {
    StartSocialSdk();
    // Opened after the social start-up, so the text searched below comes from the level
    // completions alone.
    LogCapture capture;
    // Nine levels go in and five tracker lines must come out. This test does not say which five;
    // the next two pin 10 and 20 as levels that send one.
    for (int32_t level : {9, 10, 11, 15, 20, 30, 40, 50, 60}) AnalyticsExtension::LogLevelCompleted(level);
    const std::vector<std::string> tracker = LinesOf("tracker");
    ASSERT_EQ(tracker.size(), 5u);
    for (size_t a = 0; a < tracker.size(); ++a) {
        const std::string token = tracker[a].substr(std::string("tracker:").size());
        EXPECT_EQ(token.size(), 6u);
        EXPECT_NE(capture.text().find(std::string("error: ") + AnalyticsExtension::kTrackerLogPrefix + token), std::string::npos)
            << "each tracker event is announced at error level";
        // Compares each pair once, ten pairs for five lines, so two thresholds sharing a token
        // would fail.
        for (size_t b = a + 1; b < tracker.size(); ++b) EXPECT_NE(tracker[a], tracker[b]);
    }
}

TEST_F(AnalyticsExtensionTest, LevelTenCompletedSendsOneTrackerEventThenTheOthers) {
    StartSocialSdk();
    AnalyticsExtension::LogLevelCompleted(10);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("tracker:"));
    EXPECT_EQ(lines[1], "maker:level_completed");
    EXPECT_EQ(lines[2], "social:Level Completed");
    EXPECT_EQ(AnalyticsLog::Events()[1]["params"]["level"], 10);
    // Comparing the dumped text rules out extra keys and fixes the spelling: the social event uses
    // "Level" where the maker event uses "level".
    EXPECT_EQ(AnalyticsLog::Events()[2]["params"].dump(), R"({"Level":10})");
}

TEST_F(AnalyticsExtensionTest, WithoutTheSocialSdkTrackerAndMakerEventsStillGoOut) {
    // The SDK is not started here, so the social line is missing and two lines remain of the three
    // seen for level 10.
    AnalyticsExtension::LogLevelCompleted(20);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("tracker:"));
    EXPECT_EQ(lines[1], "maker:level_completed");
}

TEST_F(AnalyticsExtensionTest, SocialEventsWaitForTheSdkUnlessSentWithoutTheTest) {
    AnalyticsExtension::LogLevelStarted(3);
    AnalyticsExtension::LogLevelFailed(3);
    AnalyticsExtension::LogSkinUnlocked(7, true);
    AnalyticsExtension::LogLevelRetry();
    AnalyticsExtension::LogWatchedRewarded();
    AnalyticsExtension::LogTimeSpent(42);
    // Of the six calls only the last two reach the social backend without the SDK. LogTimeSpent
    // uses the number itself as the event name, hence "42".
    EXPECT_EQ(LinesOf("social"), (std::vector<std::string>{"social:WatchedRewarded", "social:42"}));
    EXPECT_EQ(LinesOf("maker"), (std::vector<std::string>{"maker:level_started", "maker:level_failed", "maker:rw_ad_impression"}));
}

TEST_F(AnalyticsExtensionTest, SocialEventsCarryTheirParameters) {
    StartSocialSdk();
    // Retry and task events report the stored level plus one: 4 is stored and 5 is expected in
    // their parameters.
    GameManager::SetLevel(4);
    AnalyticsExtension::LogSkinUnlocked(7, false);
    AnalyticsExtension::LogLevelRetry();
    AnalyticsExtension::LogTaskStarted("dress");
    AnalyticsExtension::LogTaskCompleted("dress");
    const auto events = AnalyticsLog::Events();
    ASSERT_EQ(events.size(), 4u);
    // The full dump also pins the types and key order: the id stays a number and "Used" a boolean.
    EXPECT_EQ(events[0].dump(), R"({"backend":"social","event":"Skin Unlocked","params":{"id":7,"Used":false}})");
    // Starts at 1 because event 0 is the skin event, which carries its own parameters and no
    // level.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(events[i]["params"].dump(), R"({"Level":5})") << i;
    EXPECT_EQ(events[2]["event"], "Level Started");
    EXPECT_EQ(events[3]["event"], "Level Completed");
}

TEST_F(AnalyticsExtensionTest, WatchedPlacementsCarryTheStoredLevel) {
    // Unlike the retry and task events, this one sends the stored level unchanged, 6 for 6, and
    // the placement string becomes the event name.
    GameManager::SetLevel(6);
    AnalyticsExtension::LogRVWatched("rw_multiplier_diamond");
    const auto events = AnalyticsLog::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].dump(), R"({"backend":"maker","event":"rw_multiplier_diamond","params":{"level":6}})");
}

TEST_F(AnalyticsExtensionTest, WatchedRewardedReachesThreeBackends) {
    AnalyticsExtension::LogWatchedRewarded();
    // Collection is enabled only after the call, so the general line is written on the following
    // step and comes last.
    hl::GeneralAnalytics::Get().EnableAnalyticsCollection();
    World::Get().Step(0.01f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"maker:rw_ad_impression", "social:WatchedRewarded", "general:WatchedRewarded"}));
}

TEST_F(AnalyticsExtensionTest, ExperimentGroupIsSentOncePerDevice) {
    AnalyticsExtension::LogExperimentGroup();
    // A call made too early must not set the key, or the single send would be used up without
    // anything going out.
    EXPECT_FALSE(Prefs::HasKey(AnalyticsExtension::kExperimentGroupSetKey)) << "nothing before the SDK is up";
    StartSocialSdk();
    for (int i = 0; i < 3; ++i) AnalyticsExtension::LogExperimentGroup();
    // The reset ends the session but leaves the preferences, so the stored key still blocks the
    // send. Five calls in all give one line.
    World::Get().Reset();  // a later launch on the same device
    StartSocialSdk();
    AnalyticsExtension::LogExperimentGroup();
    EXPECT_EQ(Lines(), std::vector<std::string>{"social:ab_experiment_group"});
    EXPECT_EQ(Prefs::GetInt(AnalyticsExtension::kExperimentGroupSetKey), 1);
    EXPECT_EQ(AnalyticsLog::Events()[0]["params"], nlohmann::ordered_json::object());
}

}  // namespace
