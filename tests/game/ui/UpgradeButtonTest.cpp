/*
 * Plays the run scene in process, clicks the two upgrade buttons by control name and checks the
 * outcome in the saved values, the button labels and panels, and the logged events. LoadLevel
 * writes the save before it builds the scene, and a value left unset keeps the default of an empty
 * save. One click has two paths: with enough diamonds it buys at once, otherwise it starts a video
 * whose result arrives frames later, so those cases wait for the button to become interactable
 * again.
 */
#include "game/ui/UpgradeButton.h"

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/RunStage.h"

using hl::World;
using hl::test::SmallTrack;

namespace {

class UpgradeButtonTest : public hl::test::RunStage {
protected:
    // The ads mode decides how a video ends: "fill" lets it be watched through, "skip" has it
    // declined. The wait is 63 frames at 60 per second, and the run itself is not started by a
    // tap.
    void LoadLevel(int32_t level, int32_t diamonds, const char* ads = "fill") {
        GameManager::SetLevel(level);
        GameManager::SetDiamond(diamonds);
        GameManager::SessionStarted = true;
        hl::LaunchOptions::SetAdsMode(ads);
        Load(SmallTrack(10, 40).Gate(20, {0}));
        Seconds(1.05f);  // the prompt is up and the cover has slid off
    }
    // Looked up anew on each call, so a button of a replaced scene is not kept. The control must
    // be present, since the result is dereferenced at once.
    UpgradeButton& Coin() const { return *World::Get().Find(controls::kUpgradeStartingCoin)->GetComponent<UpgradeButton>(); }
    UpgradeButton& Income() const { return *World::Get().Find(controls::kUpgradePassiveIncome)->GetComponent<UpgradeButton>(); }
    // Both panels are checked, so a button that shows the two together does not count as offering
    // a video.
    static bool OffersVideo(const UpgradeButton& b) { return b.freeAdPanel->activeSelf() && !b.pricePanel->activeSelf(); }
    static bool Pulses(const UpgradeButton& b) { return hl::tween::IsTweening(b.transform()); }
    static bool PriceRed(const UpgradeButton& b) { return b.txtPrice->color == glm::vec4(1, 0, 0, 1); }
};

TEST_F(UpgradeButtonTest, TheButtonsAreAbsentInTheFirstLevel) {
    GameManager::SessionStarted = true;
    // Plenty of diamonds, so a lack of them cannot be why the buttons are absent. The level is
    // left at the default of an empty save.
    GameManager::SetDiamond(500);
    Load(SmallTrack(10, 40).Gate(20, {0}));
    Seconds(0.5f);
    EXPECT_FALSE(Shown(controls::kUpgradeStartingCoin));
    EXPECT_FALSE(Shown(controls::kUpgradePassiveIncome));
}

TEST_F(UpgradeButtonTest, ThePriceRisesByTwentyFivePerLevelUpToAHundred) {
    LoadLevel(2, 0);
    const int32_t expected[] = {25, 50, 75, 100, 100, 100};
    for (int32_t level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        GameManager::SetStartingCoinLevel(level);
        GameManager::SetPassiveIncomeLevel(level);
        // SetPrice reads the saved level again, so the loop needs no reload. Level 3 gives 3 * 25
        // = 75, while level 6 would give 150 and is held at 100.
        Coin().SetPrice();
        Income().SetPrice();
        EXPECT_EQ(Coin().price, expected[level - 1]);
        EXPECT_EQ(Income().price, expected[level - 1]);
        EXPECT_EQ(Coin().txtPrice->text, std::to_string(expected[level - 1]));
    }
    // 25 times this level does not fit in 32 bits, so a price computed by a plain product would
    // wrap instead of reaching the cap.
    GameManager::SetStartingCoinLevel(INT32_MAX);
    Coin().SetPrice();
    EXPECT_EQ(Coin().price, 100);  // a huge level stays at the cap
}

TEST_F(UpgradeButtonTest, ANewPlayerPaysTwentyFiveAndTheStartingCashIsSavedWithThePurchase) {
    LoadLevel(2, 30);
    EXPECT_EQ(Coin().txtLevel->text, "LVL 1");
    EXPECT_TRUE(Pulses(Coin()));
    ASSERT_TRUE(Click(controls::kUpgradeStartingCoin));
    EXPECT_EQ(GameManager::Diamond(), 5);
    EXPECT_EQ(Ui().diamondTxt->text, "5");
    EXPECT_EQ(GameManager::StartingCoinLevel(), 2);
    EXPECT_EQ(Coin().txtLevel->text, "LVL 2");
    EXPECT_EQ(Coin().price, 50);
    // Saved at once, before the label's count-up ends.
    EXPECT_EQ(GameManager::StartingMoney(), 50);
    EXPECT_EQ(Runner().totalMoney, 50);
    // Click steps only two frames, so the label may still be anywhere below 50 while the saved sum
    // is already final.
    const int shown = std::stoi(Ui().txtMoney->text);
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown, 50);
    Seconds(0.15f);
    EXPECT_EQ(Ui().txtMoney->text, "50");

    // The next run starts with it.
    Ui().OpenFailedPanel(false);
    Ui().RetryLevel();
    Seconds(1.1f);
    Frames(2);
    EXPECT_EQ(Runner().totalMoney, 50);
}

TEST_F(UpgradeButtonTest, BuyingOneRefreshesTheOtherThatTheRestNoLongerCovers) {
    // 30 covers either upgrade at 25, but not both: the first purchase leaves 5.
    LoadLevel(2, 30);
    EXPECT_FALSE(OffersVideo(Income()));
    ASSERT_TRUE(Click(controls::kUpgradeStartingCoin));
    EXPECT_TRUE(OffersVideo(Income()));
    EXPECT_TRUE(PriceRed(Income()));
    EXPECT_FALSE(Pulses(Income()));
    EXPECT_TRUE(OffersVideo(Coin()));  // 5 left, 50 asked
}

TEST_F(UpgradeButtonTest, FromLevelFourOnAnUpgradeCostsAHundred) {
    // Set before the load, so the button comes up with the level 4 price, 4 * 25 = 100. Of 150
    // diamonds 50 remain, and level 5 stays at the cap.
    GameManager::SetPassiveIncomeLevel(4);
    LoadLevel(3, 150);
    ASSERT_TRUE(Click(controls::kUpgradePassiveIncome));
    EXPECT_EQ(GameManager::Diamond(), 50);
    EXPECT_EQ(GameManager::PassiveIncomeLevel(), 5);
    EXPECT_EQ(Income().price, 100);
    EXPECT_EQ(GameManager::StartingMoney(), 0);  // only the starting-cash upgrade adds cash
}

TEST_F(UpgradeButtonTest, ShortDiamondsOfferAVideoThatUpgradesForFreeWhenWatched) {
    LoadLevel(2, 10);
    EXPECT_TRUE(OffersVideo(Coin()));
    EXPECT_TRUE(PriceRed(Coin()));
    EXPECT_FALSE(Pulses(Coin()));
    ASSERT_TRUE(Click(controls::kUpgradeStartingCoin));
    EXPECT_FALSE(Coin().btn->interactable);  // while the video plays
    // The button works again once the video is over, which makes it the signal to wait for. The
    // check above it matters: were the button still interactable, this wait would end at once.
    ASSERT_TRUE(RunUntil([&] { return Coin().btn->interactable; }, 8.0f));
    EXPECT_EQ(GameManager::StartingCoinLevel(), 2);
    EXPECT_EQ(GameManager::Diamond(), 10);  // nothing taken
    EXPECT_EQ(GameManager::StartingMoney(), 50);
    EXPECT_EQ(Events("rw_starting_money"), 1);
}

TEST_F(UpgradeButtonTest, ADeclinedVideoChangesNothing) {
    LoadLevel(2, 10, "skip");
    ASSERT_TRUE(Click(controls::kUpgradePassiveIncome));
    EXPECT_FALSE(Income().btn->interactable);
    // A declined video frees the button too, so only the level and the event count tell the two
    // outcomes apart.
    ASSERT_TRUE(RunUntil([&] { return Income().btn->interactable; }, 8.0f));
    EXPECT_EQ(GameManager::PassiveIncomeLevel(), 1);
    EXPECT_EQ(GameManager::Diamond(), 10);
    EXPECT_EQ(Events("rw_offline_income"), 0);
}

struct WatchedCase {
    const char* control;
    const char* placement;
    const char* otherPlacement;
    bool startingCash;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class WatchedVideoTest : public UpgradeButtonTest, public ::testing::WithParamInterface<WatchedCase> {};

// A watched video names the upgrade it paid for and raises that upgrade alone.
TEST_P(WatchedVideoTest, IsLoggedUnderItsOwnUpgradeAndRaisesOnlyThatOne) {
    const WatchedCase& c = GetParam();
    LoadLevel(2, 10);
    UpgradeButton& pressed = *World::Get().Find(c.control)->GetComponent<UpgradeButton>();
    ASSERT_TRUE(Click(c.control));
    ASSERT_TRUE(RunUntil([&] { return pressed.btn->interactable; }, 8.0f));
    EXPECT_EQ(Events(c.placement), 1);
    EXPECT_EQ(Events(c.otherPlacement), 0);
    // Both levels start at 1, so exactly one of them may read 2 afterwards.
    EXPECT_EQ(GameManager::StartingCoinLevel(), c.startingCash ? 2 : 1);
    EXPECT_EQ(GameManager::PassiveIncomeLevel(), c.startingCash ? 1 : 2);
    EXPECT_EQ(GameManager::StartingMoney(), c.startingCash ? 50 : 0);
    EXPECT_EQ(GameManager::Diamond(), 10);
    EXPECT_EQ(pressed.txtLevel->text, "LVL 2");
}

// The last argument names each case by its flag; the names must differ within the suite, which
// holds with one case per flag value.
INSTANTIATE_TEST_SUITE_P(Buttons, WatchedVideoTest,
                         ::testing::Values(WatchedCase{controls::kUpgradeStartingCoin, "rw_starting_money", "rw_offline_income", true},
                                           WatchedCase{controls::kUpgradePassiveIncome, "rw_offline_income", "rw_starting_money", false}),
                         [](const auto& info) { return std::string(info.param.startingCash ? "StartingCash" : "PassiveIncome"); });

// Saved values at the top of their range are held there: no level, cash or level number wraps around.
TEST_F(UpgradeButtonTest, SavedValuesAtTheTopOfTheirRangeAreHeldThere) {
    GameManager::SetStartingCoinLevel(INT32_MAX);
    // Only 10 below the top, so the 50 that the purchase adds has to be cut to 10.
    GameManager::SetStartingMoney(INT32_MAX - 10);
    LoadLevel(INT32_MAX, 1000);
    EXPECT_EQ(GameManager::LevelNumber(), INT32_MAX);
    ASSERT_TRUE(Click(controls::kUpgradeStartingCoin));
    EXPECT_EQ(GameManager::StartingCoinLevel(), INT32_MAX);
    EXPECT_EQ(GameManager::StartingMoney(), INT32_MAX);
    // The purchase is still charged at the highest level: 1000 - 100 = 900.
    EXPECT_EQ(GameManager::Diamond(), 900);
    Ui().OpenFailedPanel(false);  // the level-failed events carry the level number
    Ui().RetryLevel();
    Seconds(1.1f);
    EXPECT_EQ(Runner().totalMoney, INT32_MAX);
}

}  // namespace
