/*
 * Exercises the ad facade end to end against the mediation layer and its test network, without
 * real waiting. A test loads a stage scene whose builder creates the facade, asks it for a
 * rewarded video or an interstitial, and runs frames until the network closes the ad. It then
 * checks what the player would notice (answers, frozen time, paused audio) and the stamp in the
 * prefs that paces interstitials. The layer, the pending request and the stamp outlive a scene
 * while the facade does not, so several tests change scenes in the middle of an ad. Two clocks are
 * in play: frames drive the ads, and the fixture's own clock drives the pacing.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "content/ServiceObjects.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LaunchOptions.h"
#include "game/core/GameManager.h"
#include "tests/support/SceneFrames.h"

using hl::AdMediation;
using hl::LaunchOptions;
using hl::LocalClock;
using hl::Prefs;
using hl::Time;
using hl::World;

namespace {

constexpr int64_t kNow = 638'000'000'000'000'000;  // a moment in 2022, in ticks
constexpr int kStageScene = 1;
constexpr int kOtherStageScene = 2;
constexpr int kSceneWithoutFacade = 3;

// A run with an initialised ad layer, a level where interstitials may play, and a
// local clock that moves only when the test moves it (unscaled frames do not move it).
class AdsManagerTest : public hl::test::SceneFrames {
protected:
    // The base set-up comes first and the clock source after it, the same order the table test
    // repeats after Fresh(). The level is put two above the first interstitial level, so a test
    // that wants no ad has to close a gate itself. The third scene is empty on purpose: loading it
    // leaves no facade.
    void SetUp() override {
        SceneFrames::SetUp();
        LocalClock::SetSource([this] { return now; });
        GameManager::SetLevel(GameManager::first_inter_level + 2);
        World::Get().RegisterScene(kStageScene, [] { BuildAdsManager(); });
        World::Get().RegisterScene(kOtherStageScene, [] { BuildAdsManager(); });
        World::Get().RegisterScene(kSceneWithoutFacade, [] {});
    }

    static AdsManager& Facade() { return *AdsManager::instance; }
    // Moves the pacing clock alone; no frame runs, so an open ad gets no closer to its end.
    void PassSeconds(int64_t seconds) { now += seconds * LocalClock::kTicksPerSecond; }
    // Keeps "never stamped" (nullopt) apart from a stamp of any value, which a default of zero
    // would blur.
    static std::optional<int64_t> Stamp() {
        if (!Prefs::HasKey(GameManager::kLastInterstitialSecondsKey)) return std::nullopt;
        return LocalClock::Parse(Prefs::GetString(GameManager::kLastInterstitialSecondsKey));
    }
    static bool AdOnScreen() { return AdMediation::Get().network().showing(); }

    int64_t now = kNow;
};

TEST_F(AdsManagerTest, StartsTheLayerAndShowsTheBannerOnceItReportsIn) {
    Load(kStageScene);
    EXPECT_TRUE(AdsManager::Initialized);
    EXPECT_TRUE(AdMediation::Get().bannerShown());
}

TEST_F(AdsManagerTest, NoBannerWithAdsDisabled) {
    // Set before the load, because the banner is decided while the layer reports in during it. The
    // layer still starts; only the banner is held back.
    GameManager::ads_enabled = false;
    Load(kStageScene);
    EXPECT_TRUE(AdsManager::Initialized);
    EXPECT_FALSE(AdMediation::Get().bannerShown());
}

TEST_F(AdsManagerTest, AFacadeStartsTheLayerOnlyWhileItHasNotReportedIn) {
    AdsManager::Initialized = true;  // as after an earlier scene's facade
    Load(kStageScene);
    EXPECT_FALSE(AdMediation::Get().network().started()) << "a later facade must not start the layer again";

    // Reset puts the flag back as well, so the same scene now starts the network. Without this
    // second half the test would also pass if a facade never started the layer.
    World::Get().Reset();
    Load(kStageScene);
    EXPECT_TRUE(AdMediation::Get().network().started());
}

TEST_F(AdsManagerTest, AFacadeFromALaterSceneLeavesNoSubscriptionsBehind) {
    AdMediation& layer = AdMediation::Get();
    // Sizes are taken before any facade exists and compared as differences, so other subscribers
    // of the layer do not matter. After three loads the difference must be 1, not 3, and after a
    // scene without a facade it must be 0.
    const size_t initialised = layer.onInitialized.size();
    const size_t failed = layer.onInterstitialFailed.size();
    const size_t closed = layer.onRewardedVideoClosed.size();
    Load(kStageScene);
    Load(kOtherStageScene);
    Load(kStageScene);
    EXPECT_EQ(layer.onInitialized.size(), initialised + 1);
    EXPECT_EQ(layer.onInterstitialFailed.size(), failed + 1);
    EXPECT_EQ(layer.onRewardedVideoClosed.size(), closed + 1);
    Load(kSceneWithoutFacade);
    EXPECT_EQ(layer.onInitialized.size(), initialised);
    EXPECT_EQ(layer.onInterstitialFailed.size(), failed);
    EXPECT_EQ(layer.onRewardedVideoClosed.size(), closed);
    EXPECT_FALSE(AdsManager::instance);
}

// --- rewarded videos ---

TEST_F(AdsManagerTest, NoVideoAvailableAnswersFalseBeforeShowRewardedReturns) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsNone);
    Load(kStageScene);
    std::vector<bool> answers;
    Facade().ShowRewarded([&](bool watched) { answers.push_back(watched); });
    // With no video to show, the callback runs inside ShowRewarded itself, so the caller must be
    // ready for it before the call returns. The frames that follow check that no second answer
    // arrives later.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(AdsManager::rewardedPending());
    Run(6);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdsManagerTest, ASkippedVideoAnswersFalseAndLeavesTheStamp) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsSkip);
    Load(kStageScene);
    std::vector<bool> answers;
    Facade().ShowRewarded([&](bool watched) { answers.push_back(watched); });
    // Unlike the case with no video, a skipped one opens first, so its answer comes some frames
    // later.
    EXPECT_TRUE(answers.empty());
    Run(6);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Stamp(), std::nullopt);
}

TEST_F(AdsManagerTest, AFinishedVideoAnswersTrueStampsAndRestartsTheInterstitialInterval) {
    Load(kStageScene);
    std::vector<bool> answers;
    Facade().ShowRewarded([&](bool watched) { answers.push_back(watched); });
    // The freeze is in place as soon as the request returns, with no frame in between.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(hl::Audio::paused());
    Run(6);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The fixture's clock has not moved, so the stamp must survive being written as text and
    // parsed back to the exact tick.
    EXPECT_EQ(Stamp(), now);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hl::Audio::paused());

    // One second short of the interval gives no ad, and the one further second gives it: the bound
    // is inclusive, and a watched video counts as the last ad.
    PassSeconds(GameManager::interstitial_freq - 1);
    Facade().ShowInterstitial();
    EXPECT_FALSE(AdOnScreen()) << "too soon after a finished rewarded video";
    PassSeconds(1);
    Facade().ShowInterstitial();
    EXPECT_TRUE(AdOnScreen());
}

// Answers are written as request number × 10 + whether the video was watched.
TEST_F(AdsManagerTest, OneRequestIsPendingAtATime) {
    Load(kStageScene);
    std::vector<int> answers;
    // A bool adds 0 or 1, so a first request that was watched gives 10 + 1 = 11 and a refused
    // second gives 20 + 0 = 20.
    Facade().ShowRewarded([&](bool watched) { answers.push_back(10 + watched); });
    Facade().ShowRewarded([&](bool watched) { answers.push_back(20 + watched); });
    EXPECT_EQ(answers, std::vector<int>{20}) << "the second request answers false at once";
    Run(6);
    EXPECT_EQ(answers, (std::vector<int>{20, 11}));
}

TEST_F(AdsManagerTest, ARequestBetweenAVideosCloseAndItsResultCannotTakeThatResult) {
    Load(kStageScene);
    std::vector<int> answers;
    AdMediation& layer = AdMediation::Get();
    // The layer announces the close before it delivers the result. A request made in that gap
    // finds the first still pending and is refused at once, hence 20 before 11. If the close
    // already freed the slot, the second request would collect the first one's reward.
    const auto token = layer.onRewardedVideoClosed.Subscribe([&] {
        Facade().ShowRewarded([&](bool watched) { answers.push_back(20 + watched); });
    });
    Facade().ShowRewarded([&](bool watched) { answers.push_back(10 + watched); });
    Run(6);
    // The subscriber holds references to locals of this test, so it has to go before they do.
    layer.onRewardedVideoClosed.Remove(token);
    EXPECT_EQ(answers, (std::vector<int>{20, 11}));
    EXPECT_FALSE(AdOnScreen());
}

TEST_F(AdsManagerTest, ARewardCallbackMayAskForTheNextVideoAtOnce) {
    Load(kStageScene);
    std::vector<int> answers;
    Facade().ShowRewarded([&](bool watched) {
        answers.push_back(10 + watched);
        // By the time the callback runs its request must already be out of the slot, or this
        // nested request would be refused with 20. The second Run then lets the second video
        // finish and answer 21.
        Facade().ShowRewarded([&](bool again) { answers.push_back(20 + again); });
    });
    Run(6);
    EXPECT_EQ(answers, std::vector<int>{11});
    EXPECT_TRUE(AdOnScreen());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the first video's close must not undo the second one's freeze";
    EXPECT_TRUE(hl::Audio::paused());
    Run(6);
    EXPECT_EQ(answers, (std::vector<int>{11, 21}));
}

TEST_F(AdsManagerTest, ARepeatedOrStrayResultGrantsNothing) {
    Load(kStageScene);
    int grants = 0;
    Facade().ShowRewarded([&](bool watched) { grants += watched; });
    Run(6);
    // No request is pending any more, so both direct results find nobody to answer. The sum stays
    // at the 1 that the real video granted.
    AdsManager::RewardedAdResultCallback(hl::RewardedResult::Finished);
    AdsManager::RewardedAdResultCallback(hl::RewardedResult::Finished);
    EXPECT_EQ(grants, 1);
}

TEST_F(AdsManagerTest, ACallbackWhoseOwnerWasDestroyedIsNotCalled) {
    Load(kStageScene);
    hl::GameObject& panel = hl::GameObject::Create("RewardPanel");
    int calls = 0;
    // This overload ties the callback to an object. Once the panel is destroyed the result still
    // clears the pending slot and writes the stamp, but the callback is skipped, which matters
    // when it refers to things that went with its owner.
    Facade().ShowRewarded(panel, [&](bool) { ++calls; });
    hl::Destroy(panel);
    Run(6);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(AdsManager::rewardedPending());
    EXPECT_EQ(Stamp(), now) << "the finished video still counts for pacing";

    hl::GameObject& button = hl::GameObject::Create("UpgradeButton");
    // A dropped callback must not block the slot: the next owner, still alive, gets its answer and
    // takes the count from 0 to 1.
    Facade().ShowRewarded(button, [&](bool watched) { calls += watched; });
    Run(6);
    EXPECT_EQ(calls, 1);
}

// --- interstitials ---

TEST_F(AdsManagerTest, InterstitialFreezesTheGameWhileOpenAndStampsItsDismissal) {
    Load(kStageScene);
    Facade().ShowInterstitial();
    ASSERT_TRUE(AdOnScreen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(hl::Audio::paused());
    const double gameTime = Time::timeAsDouble();
    Run(1);
    EXPECT_EQ(Time::timeAsDouble(), gameTime) << "game time stands still";
    // The clock moves while the ad is open, so the time of opening and the time of dismissal
    // differ by three seconds. The stamp equals the later one, which shows that pacing counts from
    // the dismissal.
    PassSeconds(3);
    Run(1.1);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hl::Audio::paused());
    EXPECT_EQ(Stamp(), now);
}

TEST_F(AdsManagerTest, InterstitialPlaysOnlyWhenEnabledDueAndFarEnoughIn) {
    struct Case {
        const char* name;
        bool adsEnabled;
        int32_t levelAboveFirst;      // level index - first_inter_level
        std::optional<int64_t> secondsSinceLast;  // none: never stamped
        bool plays;
    };
    const int64_t freq = GameManager::kInitialInterstitialFreq;
    // Each row closes at most one gate. The level bound and the interval bound are both inclusive:
    // level offset 0 plays, and so does an age of exactly `freq` seconds, while `freq - 1` does
    // not.
    const Case cases[] = {
        {"ads disabled", false, 2, std::nullopt, false},
        {"below the first level", true, -1, std::nullopt, false},
        {"at the first level", true, 0, std::nullopt, true},
        {"within the interval", true, 2, freq - 1, false},
        {"exactly the interval", true, 2, freq, true},
        {"long ago", true, 2, freq * 100, true},
    };
    for (const Case& c : cases) {
        // Without a fresh start the ad or stamp of one row would decide the next. Fresh() also
        // replaces the clock source, so it is installed again before anything reads the time.
        Fresh();  // a fresh launch: the clock is this fixture's again
        LocalClock::SetSource([this] { return now; });
        GameManager::ads_enabled = c.adsEnabled;
        GameManager::SetLevel(GameManager::first_inter_level + c.levelAboveFirst);
        // A row with no age leaves the key unwritten, the state of a player who has not yet seen
        // an ad.
        if (c.secondsSinceLast)
            Prefs::SetString(GameManager::kLastInterstitialSecondsKey,
                             LocalClock::Format(now - *c.secondsSinceLast * LocalClock::kTicksPerSecond));
        Load(kStageScene);
        Facade().ShowInterstitial();
        EXPECT_EQ(AdOnScreen(), c.plays) << c.name;
    }
}

TEST_F(AdsManagerTest, SwapsRightAfterADismissedInterstitialBringNone) {
    Load(kStageScene);
    Facade().ShowInterstitial();
    Run(2.1);
    ASSERT_FALSE(AdOnScreen());
    for (int swap = 0; swap < 3; ++swap) {
        // Three steps of a quarter add up to at most three quarters of the interval, so even the
        // last swap is too early.
        PassSeconds(GameManager::interstitial_freq / 4);
        Facade().ShowInterstitial();
        EXPECT_FALSE(AdOnScreen()) << swap;
    }
}

TEST_F(AdsManagerTest, NoInterstitialIsAskedForWhenNoneIsReady) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsNone);
    Load(kStageScene);
    Facade().ShowInterstitial();
    Run(1);
    // With nothing ready the request must not freeze the game, since no close would come to undo
    // it. Nor may it stamp, which would delay the next real ad.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Stamp(), std::nullopt);
}

// --- a full-screen ad that outlives its scene ---

TEST_F(AdsManagerTest, InterstitialClosingAfterTheSceneChangedStillUnfreezesAndStamps) {
    Load(kStageScene);
    Facade().ShowInterstitial();  // the run's end asks for one right before the load
    World::Get().LoadScene(kSceneWithoutFacade);
    // The load takes effect in this frame. The facade is gone after it while the ad is still up,
    // so the unfreezing and the stamp cannot depend on a living facade.
    Frame();
    ASSERT_FALSE(AdsManager::instance);
    ASSERT_TRUE(AdOnScreen());
    Run(2.1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hl::Audio::paused());
    EXPECT_EQ(Stamp(), now);
}

TEST_F(AdsManagerTest, RewardedVideoFinishingAfterTheSceneChangedStillUnfreezesAndStamps) {
    Load(kStageScene);
    int calls = 0;
    hl::GameObject& panel = hl::GameObject::Create("RewardPanel");
    Facade().ShowRewarded(panel, [&](bool) { ++calls; });
    // The request was made through the first facade and its result arrives under the second. The
    // slot must be emptied and the stamp written all the same, though the callback's owner is
    // gone.
    Load(kOtherStageScene);  // a new facade takes over the result slot
    Run(6);
    EXPECT_EQ(calls, 0) << "the panel went with its scene";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(hl::Audio::paused());
    EXPECT_EQ(Stamp(), now);
    EXPECT_FALSE(AdsManager::rewardedPending());
}

}  // namespace
