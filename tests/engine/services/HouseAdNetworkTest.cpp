/*
 * Checks the life of one house ad: readiness, Show, the countdown that frames advance, and
 * closing, with the events sent on the way. The fixture writes events to a list of strings, so
 * tests can compare their order, and keeps rewarded results in a list of their own. One ad at a
 * time can be on screen, whatever its format. The ads mode decides whether an ad can be shown and
 * how a rewarded video ends.
 */
#include "engine/services/HouseAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LaunchOptions.h"
#include "tests/support/FreshProcess.h"

using hl::AdFormat;
using hl::HouseAdNetwork;
using hl::LaunchOptions;
using hl::RewardedResult;
using hl::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A started network whose events are written down as they arrive. The mediation
// layer's frame system ticks the network, as in the game.
class HouseAdNetworkTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        hl::AdMediation::Get();  // registers the frame system that ticks the network
        net.Start();
        // TearDown removes these by index, so the order here must match the order there.
        tokens = {net.onInterstitialOpened.Subscribe([this] { log.push_back("interstitial opened"); }),
                  net.onInterstitialClosed.Subscribe([this] { log.push_back("interstitial closed"); }),
                  net.onRewardedVideoOpened.Subscribe([this] { log.push_back("rewarded opened"); }),
                  net.onRewardedVideoClosed.Subscribe([this] { log.push_back("rewarded closed"); })};
        impressionToken = net.onImpressionSuccess.Subscribe([this](const hl::ImpressionData& i) {
            log.push_back("impression " + i.adUnit);
        });
        resultToken = net.onRewardedVideoEnded.Subscribe([this](RewardedResult r) { results.push_back(r); });
    }
    void TearDown() override {
        net.onInterstitialOpened.Remove(tokens[0]);
        net.onInterstitialClosed.Remove(tokens[1]);
        net.onRewardedVideoOpened.Remove(tokens[2]);
        net.onRewardedVideoClosed.Remove(tokens[3]);
        net.onImpressionSuccess.Remove(impressionToken);
        net.onRewardedVideoEnded.Remove(resultToken);
        FreshProcess::TearDown();
    }
    // Runs frames for `seconds` of unscaled time.
    static void Run(double seconds) {
        // Rounds to whole frames: 1.9 seconds is 114 frames and 0.2 seconds is 12. Without the
        // 0.5, the second would be cut to 11, as the float step is a little over 1/60.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) World::Get().Step(kStep);
    }

    HouseAdNetwork& net = HouseAdNetwork::Get();
    std::vector<hl::Event::Token> tokens;
    hl::EventOf<hl::ImpressionData>::Token impressionToken = 0;
    hl::EventOf<RewardedResult>::Token resultToken = 0;
    std::vector<std::string> log;
    std::vector<RewardedResult> results;
};

TEST_F(HouseAdNetworkTest, ReadinessFollowsTheAdsMode) {
    struct Case {
        std::string_view mode;
        bool ready;
    };
    // Skip mode counts as ready because it changes how a video ends, not whether it can be shown.
    // The network is already started when the mode changes, so readiness has to follow the current
    // mode.
    for (const Case& c : {Case{LaunchOptions::kAdsFill, true}, Case{LaunchOptions::kAdsNone, false},
                          Case{LaunchOptions::kAdsSkip, true}}) {
        LaunchOptions::SetAdsMode(c.mode);
        EXPECT_EQ(net.IsReady(AdFormat::Interstitial), c.ready) << c.mode;
        EXPECT_EQ(net.IsReady(AdFormat::RewardedVideo), c.ready) << c.mode;
    }
}

TEST_F(HouseAdNetworkTest, NothingIsReadyBeforeStartOrWhileAnAdIsOnScreen) {
    // SetUp has already started the network, so it is reset to get back to the state before Start.
    net.Reset();
    EXPECT_FALSE(net.IsReady(AdFormat::Interstitial));
    EXPECT_FALSE(net.Show(AdFormat::Interstitial));
    EXPECT_TRUE(log.empty());

    net.Start();
    ASSERT_TRUE(net.Show(AdFormat::Interstitial));
    // The ad on screen blocks the other format as well as its own.
    EXPECT_FALSE(net.IsReady(AdFormat::RewardedVideo));
    EXPECT_FALSE(net.Show(AdFormat::RewardedVideo));
}

TEST_F(HouseAdNetworkTest, NoneModeShowsNothing) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsNone);
    EXPECT_FALSE(net.Show(AdFormat::RewardedVideo));
    // Six seconds is longer than either format stays up, so an ad opened by mistake would have
    // closed and left its events by then.
    Run(6);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(results.empty());
}

TEST_F(HouseAdNetworkTest, InterstitialClosesItselfAfterTwoUnscaledSecondsEvenWithTimeFrozen) {
    hl::Time::SetTimeScale(0);
    ASSERT_TRUE(net.Show(AdFormat::Interstitial));
    // Both entries are there before any frame has run, so Show itself sends the opened event and
    // then the impression.
    EXPECT_EQ(log, (std::vector<std::string>{"interstitial opened", "impression interstitial"}));
    Run(1.9);
    EXPECT_TRUE(net.showing());
    EXPECT_FALSE(net.closable());
    Run(0.2);
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(log.back(), "interstitial closed");
    // Opened, impression and closed make three; an interstitial gives no rewarded result.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(results.empty());
}

TEST_F(HouseAdNetworkTest, RewardedVideoFinishesAtFiveSeconds) {
    hl::Time::SetTimeScale(0);
    ASSERT_TRUE(net.Show(AdFormat::RewardedVideo));
    Run(4.9);
    EXPECT_TRUE(results.empty());
    // 5 - 4.9 leaves 0.1 seconds, and the tolerance of 0.02 is just over one frame of about
    // 0.0167.
    EXPECT_NEAR(net.secondsLeft(), 0.1, 0.02);
    Run(0.2);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Finished});
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded opened", "impression rewarded_video", "rewarded closed"}));
    // Long enough for a whole second video, to show that the result is not sent again.
    Run(6);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HouseAdNetworkTest, SkipModeEndsEveryRewardedVideoSkipped) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsSkip);
    ASSERT_TRUE(net.Show(AdFormat::RewardedVideo));
    Run(6);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Skipped});
    EXPECT_EQ(log.back(), "rewarded closed");
}

TEST_F(HouseAdNetworkTest, WindowedCardClosesOnlyWhenAllowed) {
    // Without auto-close an interstitial stays up after its two seconds, and the time only makes
    // it closable. A Close before that is ignored.
    net.SetAutoClose(false);
    ASSERT_TRUE(net.Show(AdFormat::Interstitial));
    net.Close();  // not yet closable
    Run(3);
    EXPECT_TRUE(net.showing()) << "a windowed interstitial waits for its close control";
    EXPECT_TRUE(net.closable());
    net.Close();
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(log.back(), "interstitial closed");

    ASSERT_TRUE(net.Show(AdFormat::RewardedVideo));
    Run(1);
    // Unlike the interstitial, a rewarded video accepts an early Close: one second into five it
    // ends at once, and the result is Skipped instead of Finished.
    net.Close();  // closed early
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Skipped});
    EXPECT_EQ(log.back(), "rewarded closed");
}

TEST_F(HouseAdNetworkTest, AHandlerMayAskForTheNextAdWhileTheLastCloses) {
    bool reopened = false;
    // The handler calls Show from inside the closing of the first ad. That works only if the
    // network has stopped showing the old ad before it sends the event and does not clear the new
    // ad's state afterwards.
    const auto token = net.onInterstitialClosed.Subscribe([&] { reopened = net.Show(AdFormat::RewardedVideo); });
    ASSERT_TRUE(net.Show(AdFormat::Interstitial));
    Run(2.1);
    net.onInterstitialClosed.Remove(token);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(net.showingFormat(), AdFormat::RewardedVideo);
}

}  // namespace
