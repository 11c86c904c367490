/*
 * Drives the ad mediation layer frame by frame and checks which events it sends, how often and in
 * what order. The fixture subscribes to the layer's events and gathers them in counters and lists,
 * which the tests read after stepping the world. Starting the layer and failing to show an ad are
 * both reported on a later frame, not inside the call, so a test has to step the world before it
 * looks for the outcome.
 */
#include "engine/services/AdMediation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"

using hl::AdMediation;
using hl::LaunchOptions;
using hl::RewardedResult;
using hl::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AdMediationTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        initToken = layer.onInitialized.Subscribe([this] { ++initialized; });
        failedToken = layer.onInterstitialFailed.Subscribe([this](const hl::AdError& e) { failures.push_back(e.code); });
        dismissedToken = layer.onInterstitialDismissed.Subscribe([this] { ++dismissed; });
        closedToken = layer.onRewardedVideoClosed.Subscribe([this] { ++rewardedClosed; });
        layer.SetRewardedResultCallback([this](RewardedResult r) { results.push_back(r); });
    }
    // The handlers capture this fixture while the layer is reached through a shared instance, so
    // they are removed before the fixture goes away.
    void TearDown() override {
        layer.onInitialized.Remove(initToken);
        layer.onInterstitialFailed.Remove(failedToken);
        layer.onInterstitialDismissed.Remove(dismissedToken);
        layer.onRewardedVideoClosed.Remove(closedToken);
        FreshProcess::TearDown();
    }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. The float step is slightly above 1/60, so
        // one second divides to just under 60 and plain truncation would run 59 frames.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) World::Get().Step(kStep);
    }
    void StartLayer() {
        layer.Init("a1b2c3d4e");
        World::Get().Step(kStep);
    }

    AdMediation& layer = AdMediation::Get();
    hl::Event::Token initToken = 0, dismissedToken = 0, closedToken = 0;
    hl::EventOf<hl::AdError>::Token failedToken = 0;
    int initialized = 0, dismissed = 0, rewardedClosed = 0;
    std::vector<int> failures;
    std::vector<RewardedResult> results;
};

TEST_F(AdMediationTest, InitialisedOnceOnTheNextFrameHoweverOftenStarted) {
    layer.Init("a1b2c3d4e");
    layer.Init("a1b2c3d4e");
    EXPECT_EQ(initialized, 0) << "never inside the call that started it";
    EXPECT_FALSE(layer.IsInterstitialReady());
    // The first two calls fall before the frame that reports the start and the third comes after
    // it; together they may raise the event just once.
    Run(1);
    layer.Init("a1b2c3d4e");
    Run(1);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(layer.initialized());
    EXPECT_TRUE(layer.IsInterstitialReady());
    EXPECT_TRUE(layer.IsRewardedVideoAvailable());
}

TEST_F(AdMediationTest, AnEmptyKeyIsRefusedWithALogLine) {
    LogCapture capture;
    layer.Init("");
    Run(1);
    EXPECT_EQ(initialized, 0);
    EXPECT_FALSE(layer.IsRewardedVideoAvailable());
    EXPECT_NE(capture.text().find("application key"), std::string::npos);
}

TEST_F(AdMediationTest, InterstitialDismissedWhenTheNetworkClosesIt) {
    StartLayer();
    layer.ShowInterstitial();
    EXPECT_TRUE(layer.network().showing());
    // The interstitial stays up for two seconds; the extra 0.1 covers the frame that closes it.
    Run(2.1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AdMediationTest, InterstitialThatCannotShowFailsOnTheNextFrame) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsNone);
    StartLayer();
    EXPECT_FALSE(layer.IsInterstitialReady());
    layer.ShowInterstitial();
    EXPECT_TRUE(failures.empty());
    World::Get().Step(kStep);
    EXPECT_EQ(failures, std::vector<int>{AdMediation::kNoFillError});
    // A failure takes the place of the dismissal, so a caller waiting for the ad to end has to
    // listen for both events.
    EXPECT_EQ(dismissed, 0);
}

TEST_F(AdMediationTest, RewardedResultArrivesOncePerVideoRightAfterItsClosedEvent) {
    StartLayer();
    // This second subscriber looks at the results while the closed event is being sent, which
    // proves that the result comes after it.
    const auto order = layer.onRewardedVideoClosed.Subscribe([this] { EXPECT_TRUE(results.empty()); });
    layer.ShowRewardedVideo();
    Run(6);
    layer.onRewardedVideoClosed.Remove(order);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Finished});
    EXPECT_EQ(rewardedClosed, 1);
}

TEST_F(AdMediationTest, RewardedVideoThatCannotShowFailsOnTheNextFrame) {
    layer.ShowRewardedVideo();  // not started yet
    EXPECT_TRUE(results.empty());
    World::Get().Step(kStep);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Failed});
    // A video that never opened gives a Failed result without a closed event.
    EXPECT_EQ(rewardedClosed, 0);
}

TEST_F(AdMediationTest, TheLastResultCallbackWins) {
    StartLayer();
    int first = 0;
    // Setting a callback replaces the one before it. This one refers to a local, so it must not
    // stay set after the test.
    layer.SetRewardedResultCallback([&](RewardedResult) { ++first; });
    layer.SetRewardedResultCallback([this](RewardedResult r) { results.push_back(r); });
    layer.ShowRewardedVideo();
    Run(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdMediationTest, BannerIsStateThatResetClears) {
    layer.LoadBanner();
    EXPECT_TRUE(layer.bannerShown());
    layer.HideBanner();
    EXPECT_FALSE(layer.bannerShown());
    // Loaded again so that the reset has a banner to clear, along with the started layer and its
    // network.
    layer.LoadBanner();
    StartLayer();
    World::Get().Reset();
    EXPECT_FALSE(layer.bannerShown());
    EXPECT_FALSE(layer.initialized());
    EXPECT_FALSE(layer.network().started());
}

}  // namespace
