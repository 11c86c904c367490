/*
 * Checks how a jury member turns the average accuracy and the level into a shown score and an
 * award, and how scoring raises her board and hands. The score is drawn at random, so the tests
 * score many times from a fixed seed and compare the spread with expected shares. The centre of
 * that spread comes from a static function, which is tested apart without a scene. The accuracy
 * reaches her through the generator's score field, so a test has to set it before scoring.
 */
#include "game/runway/Juri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "content/CoreObjects.h"
#include "content/OutfitObjects.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/dressing/ClothesManager.h"
#include "tests/support/SceneFrames.h"

using hl::World;

namespace {

// Enough draws for the 0.07 tolerance below: a share of one third over 600 draws has a standard
// deviation of about 0.02, so the tolerance is more than three deviations wide.
constexpr int kDraws = 600;

// One member with her boards, hand targets and solver, beside the remote-tuning
// accessor and the outfit generator holding the average accuracy.
class JuriTest : public hl::test::SceneFrames {
protected:
    void SetUp() override {
        SceneFrames::SetUp();
        hl::World::BuildScope scope;
        hl::content::BuildRemoteHandler();
        generator = &BuildClothesManager();
        hl::GameObject& root = hl::GameObject::Create("Juror");
        member = &root.AddComponent<Juri>();
        member->board = &hl::GameObject::Create("Board", &root.transform());
        hl::GameObject& held = hl::GameObject::Create("BoardAtHand", &root.transform());
        held.AddComponent<hl::Canvas>();
        member->text = &hl::GameObject::Create("Score", &held.transform()).AddComponent<hl::Text>();
        // The held board starts hidden, so finding it active later shows that scoring switched it
        // on.
        held.SetActive(false);
        member->boardAtHand = &held;
        member->leftHandTarget = &hl::GameObject::Create("Left", &root.transform());
        member->rightHandTarget = &hl::GameObject::Create("Right", &root.transform());
        // The right hand starts at height 1, unlike the left, so the lift is checked as an amount
        // added to each hand's own height and not as a fixed target.
        member->rightHandTarget->transform().SetLocalPosition({0.5f, 1.0f, 0.0f});
        member->fullBodyBipedIK = &root.AddComponent<hl::FullBodyIK>();
        // Neither 0 nor 1, the two values she writes herself, so a later reading of either proves
        // that she wrote it.
        member->fullBodyBipedIK->positionWeight = 0.7f;
    }
    // The mode is on unless this is called; the mode-on suite relies on that and sets no override.
    static void ModeOff() { hl::LaunchOptions::SetRemoteOverride("accuracy_rate_mode_active", "false"); }

    // How often each shown score came up over many scorings, and every (shown, awarded) pair.
    struct Tally {
        std::map<int, int> shown;
        std::map<int, int> withheld;  // shown − awarded
    };
    // Reseeds on each call, so a tally is the same from run to run. The shown score is parsed back
    // from her text, and std::stoi throws if that text does not begin with a number.
    Tally Score(int draws) {
        Tally tally;
        hl::Random::InitState(7);
        for (int i = 0; i < draws; ++i) {
            member->GiveScore();
            const int shown = std::stoi(member->text->text);
            ++tally.shown[shown];
            ++tally.withheld[shown - member->juriDiamond];
        }
        return tally;
    }

    ClothesManager* generator = nullptr;
    Juri* member = nullptr;
};

TEST_F(JuriTest, ModeOffShowsFiveToTenAndAwardsOneOrTwoFewer) {
    ModeOff();
    generator->score = 100.0f;  // ignored without the mode
    const Tally tally = Score(kDraws);
    EXPECT_EQ(tally.shown.begin()->first, 5);
    EXPECT_EQ(tally.shown.rbegin()->first, 10);
    EXPECT_EQ(tally.shown.size(), 6u);
    // The expected map borrows its counts from the tally, so only the keys are really tested:
    // exactly 1 and 2. at() throws if either of them never came up.
    EXPECT_EQ(tally.withheld, (std::map<int, int>{{1, tally.withheld.at(1)}, {2, tally.withheld.at(2)}}));
}

struct ModeOnCase {
    float accuracy;
    int32_t level;
    std::map<int, double> shares;  // shown score -> expected share of the draws
};

class JuriModeOnTest : public JuriTest, public ::testing::WithParamInterface<ModeOnCase> {};

TEST_P(JuriModeOnTest, ShowsTheCentreOrOneEitherSideWithinOneToTenAndAwardsIt) {
    const ModeOnCase& c = GetParam();
    generator->score = c.accuracy;
    GameManager::SetLevel(c.level);
    const Tally tally = Score(kDraws);
    EXPECT_EQ(tally.withheld, (std::map<int, int>{{0, kDraws}})) << "the award is the shown score";
    // The loop below visits expected scores only, so this size check is what catches a score that
    // should not appear at all.
    ASSERT_EQ(tally.shown.size(), c.shares.size());
    for (const auto& [score, share] : c.shares) {
        SCOPED_TRACE(score);
        ASSERT_TRUE(tally.shown.count(score));
        EXPECT_NEAR(static_cast<double>(tally.shown.at(score)) / kDraws, share, 0.07);
    }
}

// A centre of 1 makes the draws 0, 1 and 2; 0 is raised to 1, so 1 takes two thirds. A centre of
// 10 mirrors this at the top, while 85 at level 0 centres on 5 and is not clamped. NaN has to act
// like the lowest accuracy and 1e30 like the highest, since converting either straight to an
// integer is undefined behaviour.
INSTANTIATE_TEST_SUITE_P(Rule, JuriModeOnTest,
                         ::testing::Values(ModeOnCase{0.0f, 10, {{1, 2.0 / 3}, {2, 1.0 / 3}}},
                                           ModeOnCase{100.0f, 10, {{9, 1.0 / 3}, {10, 2.0 / 3}}},
                                           ModeOnCase{85.0f, 0, {{4, 1.0 / 3}, {5, 1.0 / 3}, {6, 1.0 / 3}}},
                                           ModeOnCase{std::numeric_limits<float>::quiet_NaN(), 3, {{1, 2.0 / 3}, {2, 1.0 / 3}}},
                                           ModeOnCase{1e30f, 20, {{9, 1.0 / 3}, {10, 2.0 / 3}}}));

struct CentreCase {
    float accuracy;
    int32_t level;
    int32_t centre;
};

class JuriCentreTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(JuriCentreTest, AccuracyTensSoftenedInTheEarlyLevels) {
    EXPECT_EQ(Juri::AccuracyCentre(GetParam().accuracy, GetParam().level), GetParam().centre);
}

// An accuracy of 85 gives 8 tens; level 0 takes off 3, level 1 takes off 2, levels 2 to 4 take off
// 1, and from level 5 nothing is taken off. 59.9 gives 5, so the tens are cut and not rounded. The
// result never drops below 1: 10 at level 0 stays at 1, as does -40.
INSTANTIATE_TEST_SUITE_P(Rule, JuriCentreTest,
                         ::testing::Values(CentreCase{85.0f, 0, 5}, CentreCase{85.0f, 1, 6}, CentreCase{85.0f, 2, 7},
                                           CentreCase{85.0f, 3, 7}, CentreCase{85.0f, 4, 7}, CentreCase{85.0f, 5, 8},
                                           CentreCase{85.0f, 6, 8}, CentreCase{59.9f, 8, 5}, CentreCase{0.0f, 10, 1},
                                           CentreCase{100.0f, 10, 10}, CentreCase{100.0f, 5, 10},
                                           CentreCase{10.0f, 0, 1}, CentreCase{-40.0f, 9, 1}));

TEST_F(JuriTest, ScoringLiftsTheHeldBoardAndRaisesTheHandTargets) {
    Frame();  // her first frame lets the hands hang
    EXPECT_EQ(member->fullBodyBipedIK->positionWeight, 0.0f);
    member->GiveScore();
    EXPECT_EQ(member->fullBodyBipedIK->positionWeight, 1.0f);
    EXPECT_FALSE(member->board->activeSelf());
    EXPECT_TRUE(member->boardAtHand->activeSelf());
    EXPECT_FALSE(member->text->text.empty());
    Run(Juri::kHandLiftSeconds / 2);
    EXPECT_NEAR(member->rightHandTarget->transform().localPosition().y, 1.0f + Juri::kHandLift / 2, 0.15f)
        << "in-out sine: half way at half time";
    // Together with the half run above this makes one and a half lift times, so the movement is
    // over and the heights can be compared exactly.
    Run(Juri::kHandLiftSeconds);
    EXPECT_FLOAT_EQ(member->leftHandTarget->transform().localPosition().y, Juri::kHandLift);
    EXPECT_FLOAT_EQ(member->rightHandTarget->transform().localPosition().y, 1.0f + Juri::kHandLift);
}

}  // namespace
