/*
 * Plays whole runs on tiny tracks and checks the runner's cash, its label, the haptics and the
 * session's state, from the opening to a purchase, a refusal or a failed run. Session statics are
 * set before the stage loads, prices are changed between loading and the tap, and the tap sets her
 * walking. Each test then advances time by a fixed amount, or until the cash or a state reaches
 * the expected value, and looks at what the touch left behind. Outcomes turn on one comparison: a
 * model can be bought only for less than the cash in hand.
 */
#include "game/core/Vocabulary.h"
#include "game/run/FashionDesigner.h"

#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModelManager.h"
#include "game/dressing/ClothesManager.h"
#include "tests/support/RunStage.h"

using hl::HapticKind;
using hl::test::SmallTrack;

namespace {

class FashionDesignerTest : public hl::test::RunStage {
protected:
    // Later runs of a launch: the prompt comes at once.
    void LoadSkippingIntro(const SmallTrack& track, int32_t startingMoney) {
        // Both statics have to be set before Load, since the choice of intro and the opening cash
        // are settled as the stage starts.
        GameManager::SessionStarted = true;
        GameManager::SetStartingMoney(startingMoney);
        Load(track);
    }
    std::string MoneyLabel() const { return Ui().txtMoney->text; }
    bool BoxOn(const std::string& model) const { return Model(model).gameObject().GetComponent<hl::BoxCollider>()->enabled(); }
    // Frames until her trigger meets something and the cash or state changes.
    bool RunUntilCash(int32_t cash, float limit = 10.0f) {
        // The amount must match exactly; a sum that jumps past it is never seen, which is why
        // callers assert on the result.
        return RunUntil([&] { return Runner().totalMoney == cash; }, limit);
    }
};

TEST_F(FashionDesignerTest, TheFirstRunOfALaunchPlaysTheSmileIntroThenShowsThePrompt) {
    Load(SmallTrack().Gate(20, {0}));
    const hl::SkinnedMeshRenderer& face = *Runner().blendShape;
    EXPECT_TRUE(Runner().lookBehindCvc->activeSelf());
    EXPECT_FALSE(Runner().followCvc->activeSelf());
    // From loading, the smile is still above 70 at 1.7 s, is falling once the haptic has fired by
    // 1.9 s, and is gone by 2.15 s.
    Seconds(1.4f + 0.3f);
    EXPECT_GT(face.GetBlendShapeWeight(0), 70.0f);  // smiling up
    Seconds(0.2f);
    EXPECT_EQ(haptics.Count(HapticKind::MediumImpact), 1);
    EXPECT_LT(face.GetBlendShapeWeight(0), 100.0f);  // and back down
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(face.GetBlendShapeWeight(0), 0.0f);
    EXPECT_TRUE(GameManager::SessionStarted);
    EXPECT_TRUE(Runner().followCvc->activeSelf());
    EXPECT_FALSE(Runner().lookBehindCvc->activeSelf());
    // The prompt is still hidden at 3.95 s from loading and visible at 4.25 s.
    Seconds(1.8f);
    EXPECT_FALSE(Shown(controls::kTapToStart));  // two seconds after the intro
    Seconds(0.3f);
    EXPECT_TRUE(Shown(controls::kTapToStart));
    EXPECT_EQ(RunnerState(), states::kRunnerIdle);
}

TEST_F(FashionDesignerTest, LaterRunsSkipTheIntroAndShowThePromptOnTheNextFrame) {
    GameManager::SessionStarted = true;
    hl::content::RegisterScenes();
    const hl::content::RunContent content = SmallTrack().Gate(20, {0}).Content();
    // The content is captured by value, so the scene builder does not depend on this function's
    // local variable when it runs.
    hl::World::Get().RegisterScene(scenes::kRun, [content] { hl::content::BuildRunScene(content); });
    hl::World::Get().LoadScene(scenes::kBoot);
    Frames(3);  // boot, then the run stage's first frame
    EXPECT_FALSE(Shown(controls::kTapToStart));
    EXPECT_TRUE(Runner().followCvc->activeSelf());
    Frames(1);
    EXPECT_TRUE(Shown(controls::kTapToStart));
    // The medium impact belongs to the intro's smile, so a count of zero confirms that the intro
    // was skipped.
    EXPECT_EQ(haptics.Count(HapticKind::MediumImpact), 0);
}

TEST_F(FashionDesignerTest, SheStartsWithTheStartingCashCountingUpAndPublishesItAtTheTap) {
    LoadSkippingIntro(SmallTrack().Gate(30, {0}), 120);
    EXPECT_EQ(Runner().totalMoney, 120);
    // Only the label counts up; totalMoney holds the full 120 from the start. At 0.25 s the text
    // is part of the way, and at 0.55 s it has arrived.
    Seconds(0.25f);
    const int mid = std::stoi(MoneyLabel());
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 100);
    Seconds(0.3f);
    EXPECT_EQ(MoneyLabel(), "120");
    EXPECT_EQ(AnotherModelManager::totalMoney, 0);  // the screen flow's start set it from "Money"
    TapToStart();
    EXPECT_EQ(RunnerState(), states::kRunnerWalking);
    EXPECT_EQ(AnotherModelManager::totalMoney, 120);
    EXPECT_TRUE(Session().move);
}

TEST_F(FashionDesignerTest, ANoteOfTwentyWithEightyCountsUpToAHundredInATenthOfASecondAndOnce) {
    LoadSkippingIntro(SmallTrack().Gate(30, {0}).Note(3, 20), 80);
    Seconds(0.6f);
    TapToStart();
    // The cash jumps from 80 to 100 in one go, while the label takes a tenth of a second to catch
    // up; three frames later it is still between the two.
    ASSERT_TRUE(RunUntilCash(100));
    EXPECT_EQ(AnotherModelManager::totalMoney, 100);
    EXPECT_EQ(haptics.Count(HapticKind::SoftImpact), 1);
    Frames(3);
    const int mid = std::stoi(MoneyLabel());
    EXPECT_GT(mid, 80);
    EXPECT_LT(mid, 100);
    Seconds(0.1f);
    EXPECT_EQ(MoneyLabel(), "100");
    Seconds(1.0f);  // walking on through where the note was
    EXPECT_EQ(Runner().totalMoney, 100);
    // A count still at one shows that the note's trigger did not pay a second time.
    EXPECT_EQ(haptics.Count(HapticKind::SoftImpact), 1);
}

TEST_F(FashionDesignerTest, AHazardOfFiftyWithThirtyLeavesNothingShownAtOnce) {
    LoadSkippingIntro(SmallTrack().Gate(30, {0}).Hazard(3, std::nullopt), 30);
    Seconds(0.6f);
    TapToStart();
    // With fifty to pay and 30 in hand, the cash stops at 0 rather than falling to -20.
    ASSERT_TRUE(RunUntilCash(0));
    EXPECT_EQ(haptics.Count(HapticKind::Warning), 1);
    Frames(2);
    EXPECT_EQ(MoneyLabel(), "0");  // the count starts at 0: no count down through 30
}

TEST_F(FashionDesignerTest, SheBuysAModelPricedStrictlyBelowHerCash) {
    LoadSkippingIntro(SmallTrack().Gate(5, {0, 1.8f}), 100);
    // 99 is the highest price that 100 can buy, and it leaves exactly 1.
    Price("Model 0.0", 99);
    TapToStart();
    ASSERT_TRUE(RunUntilCash(1));
    ASSERT_EQ(Runner().activeAnotherModels.size(), 1u);
    EXPECT_EQ(Runner().activeAnotherModels[0], hl::Ref<AnotherModel>(&Model("Model 0.0")));
    // The purchase has to enter the model in two lists, the runner's own and the manager's.
    ASSERT_EQ(AnotherModelManager::instance->activeAnotherModels.size(), 1u);
    EXPECT_FALSE(BoxOn("Model 0.0"));
    EXPECT_FALSE(BoxOn("Model 0.1"));  // the other model of the gate can no longer be touched
    EXPECT_EQ(haptics.Count(HapticKind::RigidImpact), 1);
    EXPECT_EQ(AnotherModelManager::totalMoney, 1);
    EXPECT_TRUE(Session().move);
}

// She can afford neither model when her cash is at most the other one's price:
// equal cash buys nothing, so two models priced at her cash end the run.
TEST_F(FashionDesignerTest, AGateSheCanAffordNeitherModelOfFailsWithMotionAndSteeringOff) {
    // 150 is plainly out of reach, while 100 is the boundary where cash equal to the price still
    // buys nothing.
    for (int32_t neighbour : {150, 100}) {
        SCOPED_TRACE(neighbour);
        // GoogleTest calls SetUp once per test, so the loop rebuilds the world by hand to give
        // each case a clean start.
        TearDown();
        SetUp();
        LoadSkippingIntro(SmallTrack().Gate(5, {0, 1.8f}), 100);
        Price("Model 0.1", neighbour);  // "Model 0.0" costs 100, her cash
        TapToStart();
        ASSERT_TRUE(RunUntil([&] { return !Session().move; }, 5.0f));
        EXPECT_FALSE(Session().leftAndRightFree);
        EXPECT_EQ(RunnerState(), states::kRunnerPushedBack);
        EXPECT_TRUE(Runner().activeAnotherModels.empty());
        EXPECT_EQ(Runner().totalMoney, 100);
        EXPECT_FALSE(Runner().navMeshAgent->enabled());
        EXPECT_EQ(Events("level_failed"), 1);
        EXPECT_EQ(haptics.Count(HapticKind::Failure), 1);
        const float z = Runner().transform().position().z;
        // Measured from the failure, she is beaten by 0.8 s, the panel is still hidden at 1.2 s
        // and shown at 1.4 s, and it is fully opaque by 2.8 s.
        Seconds(0.8f);
        EXPECT_EQ(RunnerState(), states::kRunnerBeaten);
        EXPECT_NEAR(Runner().transform().position().z, z - 5.0f, 0.3f);  // pushed back, not walking on
        Seconds(0.4f);
        EXPECT_FALSE(Shown("FailedPanel"));  // 1.3 s after the failure
        Seconds(0.2f);
        EXPECT_TRUE(Shown("FailedPanel"));
        Seconds(1.4f);
        EXPECT_FLOAT_EQ(FailedPanelAlpha(), 1.0f);
    }
}

TEST_F(FashionDesignerTest, OnlyTurnedBackWhenTheOtherModelIsAffordableOrSheStandsAlone) {
    // The first model costs 100, equal to her cash, so she is refused in every case. The run
    // survives because the neighbour at 99 is within reach, because a single gate ignores its
    // neighbour even at 500, or because there is no neighbour at all.
    struct Case {
        const char* what;
        std::vector<float> models;
        int32_t neighbour;
        bool single;
    } cases[] = {
        {"the other model is affordable", {0, 1.8f}, 99, false},
        {"a single gate", {0, 1.8f}, 500, true},
        {"no neighbour", {0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        LoadSkippingIntro(SmallTrack().Gate(5, c.models), 100);
        // A gate of one model has no "Model 0.1" to price.
        if (c.models.size() > 1) Price("Model 0.1", c.neighbour);
        Model("Model 0.0").isSingleGate = c.single;
        TapToStart();
        ASSERT_TRUE(RunUntil([&] { return RunnerState() == states::kRunnerPushedBack; }, 5.0f));
        EXPECT_EQ(haptics.Count(HapticKind::Warning), 1);
        Seconds(0.8f);
        EXPECT_EQ(RunnerState(), states::kRunnerWalking);
        EXPECT_TRUE(Session().move);
        EXPECT_TRUE(Session().leftAndRightFree);
        // A purchase switches this collider off, but a refusal must leave it on.
        EXPECT_TRUE(BoxOn("Model 0.0"));  // touching her again turns her back again
        EXPECT_EQ(Events("level_failed"), 0);
    }
}

TEST_F(FashionDesignerTest, TheTurnBackAndTheWalkAddUp) {
    LoadSkippingIntro(SmallTrack().Gate(5, {0}), 100);
    TapToStart();
    ASSERT_TRUE(RunUntil([&] { return RunnerState() == states::kRunnerPushedBack; }, 5.0f));
    const float z = Runner().transform().position().z;
    Seconds(0.8f);
    // She keeps walking while she is pushed, so part of the push is cancelled; the check asks only
    // for more than two units of retreat. In a failed run motion is off and the full five units
    // remain.
    EXPECT_LT(Runner().transform().position().z, z - 2.0f);
    EXPECT_TRUE(Session().move);
}

}  // namespace
