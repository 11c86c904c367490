/*
 * Drives the in-game UI through real scene loads and checks what the player sees: cover, labels,
 * upgrade buttons, failed panel and review request. Tests write level, diamonds and session state
 * first, then load a scene, because the controller picks these up as the stage starts. They then
 * advance frames or seconds and read the labels, alphas and counters. Stored levels count from
 * zero, so a stored 2 reads "Level 3".
 */
#include "game/core/Vocabulary.h"
#include "game/ui/UIController.h"

#include <gtest/gtest.h>

#include "engine/runtime/LocalClock.h"
#include "game/core/AnotherModelManager.h"
#include "tests/support/RunStage.h"

using hl::ReviewManager;
using hl::World;
using hl::test::SmallTrack;

namespace {

class UIControllerTest : public hl::test::RunStage {
protected:
    // `laterRun` goes into SessionStarted before the load; false makes the load count as the first
    // intro of a launch, which is when passive income is paid.
    void LoadLevel(int32_t level, bool laterRun = true) {
        GameManager::SetLevel(level);
        GameManager::SessionStarted = laterRun;
        Load(SmallTrack(10, 40).Gate(20, {0}));
    }
    float UpgradeAlpha(size_t i) const { return Ui().upgradeButtons[i]->alpha; }
};

TEST_F(UIControllerTest, TheCoverSlidesOutToTheRightOverASecondAndTheLabelsFillIn) {
    GameManager::SetDiamond(42);
    LoadLevel(2);
    EXPECT_NEAR(CoverX(), 0.0f, 60.0f);  // placed covering, then sliding
    Seconds(0.5f);
    EXPECT_NEAR(CoverX(), 1250.0f, 60.0f);
    // Brings the total to 1.05 s, just past the one-second slide, so the end position can be
    // compared exactly.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(CoverX(), UIController::kCoverRight);
    EXPECT_EQ(Ui().txtLevel->text, "Level 3");
    EXPECT_EQ(Ui().diamondTxt->text, "42");
}

TEST_F(UIControllerTest, TheFirstLevelReadsLevelOne) {
    LoadLevel(0);
    EXPECT_EQ(Ui().txtLevel->text, "Level 1");
}

TEST_F(UIControllerTest, PassiveIncomeIsCreditedOnlyBeforeTheFirstIntroOfALaunch) {
    GameManager::SetPassiveIncomeLevel(31);
    const int64_t ninetyMinutesAgo = hl::LocalClock::NowTicks() - 90LL * 60 * hl::LocalClock::kTicksPerSecond;
    hl::Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, hl::LocalClock::Format(ninetyMinutesAgo));
    LoadLevel(2, false);
    // 90 minutes away at 1.5 diamonds a minute for income level 31 gives 135, on top of a balance
    // of 0.
    EXPECT_EQ(GameManager::Diamond(), 135);
    EXPECT_EQ(Ui().diamondTxt->text, "135");

    // Restarting the fixture by hand drops the 135 already credited, so the income level and time
    // stamp must be set again before the second load.
    TearDown();
    SetUp();
    GameManager::SetPassiveIncomeLevel(31);
    hl::Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, hl::LocalClock::Format(ninetyMinutesAgo));
    LoadLevel(2, true);
    EXPECT_EQ(GameManager::Diamond(), 0);
}

TEST_F(UIControllerTest, TheReviewIsRequestedOnEveryRunStartInTheSecondLevelOnly) {
    // Stored levels on both sides of 1, the second level, which is tried separately below.
    for (int32_t level : {0, 2, 5}) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        LoadLevel(level);
        Frames(5);
        EXPECT_EQ(ReviewManager::requestCount(), 0);
    }
    TearDown();
    SetUp();
    LoadLevel(1);
    Frames(3);
    EXPECT_EQ(ReviewManager::requestCount(), 1);
    EXPECT_EQ(ReviewManager::launchCount(), 1);
    ASSERT_TRUE(Ui()._reviewManager);
    Frames(2);
    EXPECT_FALSE(ReviewManager::cardOpen());  // headless, the card closes itself

    // A retry starts the run stage again: a second request.
    Seconds(1.0f);
    Ui().RetryLevel();
    Seconds(1.1f);
    Frames(3);
    EXPECT_EQ(ReviewManager::requestCount(), 2);
}

TEST_F(UIControllerTest, TheUpgradeButtonsFadeInWithThePromptAndOutWhenTheRunStarts) {
    GameManager::SetDiamond(500);
    LoadLevel(2);
    Frames(1);
    ASSERT_EQ(Ui().upgradeButtons.size(), 2u);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(UpgradeAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(UpgradeAlpha(1), 1.0f);
    TapToStart();
    EXPECT_EQ(haptics.Count(hl::HapticKind::Selection), 1);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(UpgradeAlpha(0), 0.0f);
    EXPECT_FALSE(Shown(controls::kUpgradeStartingCoin));
    EXPECT_FALSE(Shown(controls::kUpgradePassiveIncome));
    EXPECT_FALSE(Shown("tutorial"));
}

TEST_F(UIControllerTest, TheFailedPanelOpensOncePerScene) {
    LoadLevel(2);
    // Only the first call may take effect: one event and one haptic are expected for the two.
    Ui().OpenFailedPanel(false);
    Ui().OpenFailedPanel(true);
    EXPECT_EQ(Events("level_failed"), 1);
    EXPECT_EQ(haptics.Count(hl::HapticKind::Failure), 1);
    const auto& failed = hl::AnalyticsLog::Events();
    EXPECT_EQ(failed.back()["params"]["level"], 3);
    Seconds(0.85f);  // the first call's delay counts
    EXPECT_TRUE(Shown("FailedPanel"));
    Seconds(1.35f);
    EXPECT_FLOAT_EQ(FailedPanelAlpha(), 1.0f);
}

TEST_F(UIControllerTest, TheDressingStageShowsTheRunsCashAndAsksNoReview) {
    // Stored level 1 does ask for a review in the run stage, so the zero count below comes from
    // the stage, not the level.
    GameManager::SetLevel(1);
    GameManager::SessionStarted = true;
    hl::content::RegisterScenes();
    // Set before the scene loads, so that the cash label can show it.
    AnotherModelManager::totalMoney = 230;
    World::Get().LoadScene(scenes::kDressing);
    Frames(2);
    EXPECT_EQ(Ui().txtMoney->text, "230");
    EXPECT_EQ(Ui().txtLevel->text, "Level 2");
    EXPECT_EQ(ReviewManager::requestCount(), 0);
    EXPECT_FALSE(UIController::InRunStage());
}

}  // namespace
