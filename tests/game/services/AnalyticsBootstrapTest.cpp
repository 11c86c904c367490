/*
 * Checks that analytics start up once per run and that ad impressions reach the general backend
 * exactly once each. The bootstrap from the first scene persists and starts a dependency check on
 * another thread, while later scenes bring copies that must give way. An ad shown through the
 * facade produces an impression, which is held until the check has finished and is then written to
 * the log as two events. The tests therefore step frames until collection is enabled before they
 * read the log. Resetting the world joins the check, so a test does that before it judges the last
 * log lines or lets go of data the check uses.
 */
#include "game/services/AnalyticsBootstrap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "content/ServiceObjects.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/GeneralAnalytics.h"
#include "engine/services/LaunchOptions.h"
#include "game/core/Vocabulary.h"
#include "game/services/AdsManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFrames.h"

using hl::AnalyticsLog;
using hl::DependencyStatus;
using hl::GeneralAnalytics;
using hl::World;

namespace {

constexpr int kStageScene = 1;
constexpr int kOtherStageScene = 2;

// The boot scene brings up the analytics start-up; both stages bring their own
// copy of it (as a scene loaded again would) and an ad facade.
class AnalyticsBootstrapTest : public hl::test::SceneFrames {
protected:
    void SetUp() override {
        SceneFrames::SetUp();
        World& world = World::Get();
        world.RegisterScene(scenes::kBoot, [] { BuildAnalyticsBootstrap(); });
        world.RegisterScene(kStageScene, [] {
            BuildAnalyticsBootstrap();
            BuildAdsManager();
        });
        world.RegisterScene(kOtherStageScene, [] {
            BuildAnalyticsBootstrap();
            BuildAdsManager();
        });
    }
    // The dependency check finishes on its own thread; frames go on meanwhile.
    static bool WaitForCollection() {
        // Ten seconds only bound a check that hangs; a normal one ends the loop much sooner. The
        // steady clock is used because it does not jump when the system time is set, and the short
        // sleep gives the other thread room to run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!GeneralAnalytics::Get().collectionEnabled() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frame();  // held events are written on the main thread
        return GeneralAnalytics::Get().collectionEnabled();
    }
    // Picks the general backend's lines for one event name, since the log can hold other backends'
    // lines too. The ordered JSON type keeps the keys as they were written, which the check of the
    // parameter order relies on.
    static std::vector<nlohmann::ordered_json> General(std::string_view event) {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& line : AnalyticsLog::Events())
            if (line["backend"] == "general" && line["event"] == event) out.push_back(line);
        return out;
    }
};

TEST_F(AnalyticsBootstrapTest, TheFirstCopyWinsAndPersists) {
    Load(scenes::kBoot);
    AnalyticsBootstrap* first = AnalyticsBootstrap::Instance.get();
    ASSERT_NE(first, nullptr);
    Load(kStageScene);
    Load(kOtherStageScene);
    // Both stages built a copy of their own, yet the instance is the same pointer and a search
    // finds one object, so the later copies removed themselves.
    EXPECT_EQ(AnalyticsBootstrap::Instance.get(), first);
    EXPECT_EQ(World::Get().FindObjectsOfType<AnalyticsBootstrap>().size(), 1u);
}

TEST_F(AnalyticsBootstrapTest, StartsTheGeneralBackendWhenItsDependenciesAreThere) {
    Load(scenes::kBoot);
    ASSERT_TRUE(WaitForCollection());
    World::Get().Reset();  // joins the check, so its last step has run
    EXPECT_FALSE(GeneralAnalytics::Get().appStarted()) << "reset starts afresh";

    // The capture starts only now, so it covers one complete launch. Reset joins the check before
    // the text is read; otherwise an error logged late by the other thread could be missed.
    LogCapture capture;
    Load(scenes::kBoot);
    World::Get().Reset();
    EXPECT_EQ(capture.text().find("error"), std::string::npos);
}

TEST_F(AnalyticsBootstrapTest, MissingDependenciesStillEnableCollectionAndAreLogged) {
    LogCapture capture;
    // Installed before the load, because loading the boot scene is what starts the check.
    GeneralAnalytics::Get().SetDependencyCheck([] { return DependencyStatus::UnavailableMissing; });
    Load(scenes::kBoot);
    ASSERT_TRUE(WaitForCollection());
    // Collection being enabled and the app being started are separate: a failed check gives the
    // first without the second.
    EXPECT_FALSE(GeneralAnalytics::Get().appStarted());
    World::Get().Reset();
    EXPECT_NE(capture.text().find("error: "), std::string::npos);
    EXPECT_NE(capture.text().find("UnavailableMissing"), std::string::npos);
}

TEST_F(AnalyticsBootstrapTest, EachImpressionIsLoggedOnceAsBothEventsAfterScenesReload) {
    Load(scenes::kBoot);
    Load(kStageScene);
    Load(kOtherStageScene);
    // By now four copies of the bootstrap and three ad facades have been built. If a discarded
    // copy stayed subscribed, the two videos below would give more than two lines per event.
    Load(kStageScene);
    ASSERT_TRUE(WaitForCollection());
    AdsManager::instance->ShowRewarded([](bool) {});
    // The first video has to close before the second request, which would be refused while one is
    // pending.
    Run(6);
    AdsManager::instance->ShowRewarded([](bool) {});
    // One frame is enough for the second impression: it is reported when the video opens, not when
    // it ends.
    Frame();

    const auto impressions = General("ad_impression");
    const auto custom = General("custom_ad_impression");
    ASSERT_EQ(impressions.size(), 2u);
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(impressions[0]["params"], custom[0]["params"]);
    std::vector<std::string> names;
    // Collects the keys in written order, so a reordered, missing or extra parameter fails the
    // comparison.
    for (const auto& [name, value] : impressions[0]["params"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency", "precision"}));
    const auto& params = impressions[0]["params"];
    EXPECT_EQ(params["ad_platform"], "ironSource");
    EXPECT_EQ(params["ad_unit_name"], "rewarded_video");
    EXPECT_TRUE(params["value"].is_number_float());
    EXPECT_EQ(params["currency"], "USD");
}

TEST_F(AnalyticsBootstrapTest, ImpressionsBeforeTheCheckCompletesAreHeldNotLost) {
    // Holds the check open until the test lets it go. It is atomic because the main thread writes
    // it while the checking thread polls it.
    std::atomic<bool> release = false;
    GeneralAnalytics::Get().SetDependencyCheck([&release] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return DependencyStatus::Available;
    });
    Load(scenes::kBoot);
    Load(kStageScene);
    AdsManager::instance->ShowRewarded([](bool) {});
    Frame();
    // The video is already open and its impression made, but the check is still waiting, so
    // nothing may be in the log yet. After the release exactly one of each event appears, neither
    // lost nor doubled.
    EXPECT_TRUE(General("ad_impression").empty());
    release = true;
    ASSERT_TRUE(WaitForCollection());
    EXPECT_EQ(General("ad_impression").size(), 1u);
    EXPECT_EQ(General("custom_ad_impression").size(), 1u);
    World::Get().Reset();  // joins the check before `release` goes
}

}  // namespace
