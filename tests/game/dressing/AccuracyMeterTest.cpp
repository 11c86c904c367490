/*
 * Runs a model's accuracy meter through simulated frames and checks what the player sees:
 * percentage text, fill, gradient colours, reward button and tick flash. The fixtures switch
 * garments directly, call SetValue with a tween length, then run the clock past that length before
 * reading the display. The score is the target garments worn divided by those dealt, so two of
 * three shows %67. The reward tests add a second model, press the button and look at what both
 * wear once the video has had time to end.
 */
#include "game/dressing/AccuracyRateControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ServiceObjects.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/Haptics.h"
#include "engine/services/LaunchOptions.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/MeterRoom.h"

namespace hl::test {
namespace {

// Eighths are exact in binary, so the percentages made from them really are halves: 0.125 gives
// 12.5 and reads %12, while 0.375 gives 37.5 and reads %38.
struct PercentCase {
    float value;
    const char* text;
};

class PercentTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTextTest, ReadsPercentSignThenTheRoundedPercentage) {
    EXPECT_EQ(AccuracyRateControl::PercentText(GetParam().value), GetParam().text);
}

// Halves go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(Values, PercentTextTest,
                         ::testing::Values(PercentCase{0.0f, "%0"}, PercentCase{0.75f, "%75"}, PercentCase{1.0f, "%100"},
                                           PercentCase{0.125f, "%12"}, PercentCase{0.375f, "%38"},
                                           PercentCase{0.625f, "%62"}, PercentCase{1.0f / 3.0f, "%33"},
                                           PercentCase{2.0f / 3.0f, "%67"}));

// One model and her meter; three targets (bottom 2, top 1, shoes 0), worn or not per case.
class MeterTest : public MeterRoom {
protected:
    void SetUp() override {
        MeterRoom::SetUp();
        model = &AddModel("A");
        Target(*model, C::Bottom, {2});
        Target(*model, C::Top, {1});
        Target(*model, C::Shoes, {0});
    }
    AccuracyRateControl& M() const { return Meter(*model); }
    // Wears `n` of her three targets (the rest taken off) and lets the 0.2 s meter settle.
    void WearTargets(int n) {
        // Garments are worn in this order, so a count of 1 means the bottom alone and 2 means
        // bottom and top with the shoes off.
        const std::pair<C, int> targets[] = {{C::Bottom, 2}, {C::Top, 1}, {C::Shoes, 0}};
        for (int i = 0; i < 3; ++i) model->forClothes.List(targets[i].first)[static_cast<size_t>(targets[i].second)]
                                        ->gameObject().SetActive(i < n);
        // SetValue must follow the switching, since it scores what is shown at that moment. The
        // 0.3 s run outlasts the 0.2 s tween, so callers read final values.
        M().SetValue(0.2f);
        Run(0.3);
    }
    void LetTheTickFinish() { Run(0.7); }
    float Fill() const { return M().filledImage->GetFillAmount(); }
    const std::string& Text() const { return M().accuracyRateText->text; }
    bool ButtonShown() const { return M().rewardedImage->gameObject().activeSelf(); }

    AnotherModel* model = nullptr;
};

TEST_F(MeterTest, AMeterAtZeroReadsZeroIsEmptyAndOffersTheButton) {
    WearTargets(0);
    EXPECT_EQ(Text(), "%0");
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(M().score, 0.0f);
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(M().isFull);
    EXPECT_EQ(M().filledImage->color, M().gradient.Evaluate(0.0f));
    EXPECT_EQ(M().accuracyRateText->color, M().forTxtGradient.Evaluate(0.0f));
}

TEST_F(MeterTest, TheTweenShowsEveryStepInTextFillAndBothGradients) {
    WearTargets(0);
    // The garments are switched on here rather than through WearTargets, which would let the tween
    // finish before its middle could be read.
    for (int i = 0; i < 3; ++i) model->forClothes.List(i == 0 ? C::Bottom : i == 1 ? C::Top : C::Shoes)[i == 0 ? 2 : i == 1 ? 1 : 0]
                                    ->gameObject().SetActive(true);
    M().SetValue(0.2f);
    Frame();
    Run(0.1);  // about half way, linear
    const float v = Fill();
    EXPECT_GT(v, 0.3f);
    EXPECT_LT(v, 0.7f);
    EXPECT_EQ(Text(), AccuracyRateControl::PercentText(v));
    EXPECT_EQ(M().filledImage->color, M().gradient.Evaluate(v));
    EXPECT_EQ(M().accuracyRateText->color, M().forTxtGradient.Evaluate(v));
    EXPECT_NE(M().filledImage->color, M().gradient.Evaluate(0.0f)) << "the bar's colour moves along its gradient";
    Run(0.2);
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Text(), "%100");
}

TEST_F(MeterTest, AFullMeterHidesTheButtonAndFlashesTheTickOnceWithASuccessPulse) {
    WearTargets(1);
    // The recorder is created after the meter has settled at one of three, so what it collects
    // belongs to the step to full.
    HapticRecorder haptics;
    WearTargets(3);
    EXPECT_EQ(Text(), "%100");
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(M().isTickShow);
    // The flash may already be under way when WearTargets returns, so the peak starts from the
    // current alpha and not from zero.
    float peak = M().tick->GetAlpha();
    for (int i = 0; i < 40; ++i) {
        Frame();
        peak = std::max(peak, M().tick->GetAlpha());
    }
    EXPECT_EQ(peak, 1.0f);
    EXPECT_EQ(M().tick->GetAlpha(), 0.0f) << "faded out again";
    EXPECT_EQ(haptics.pulses(), std::vector<HapticKind>{HapticKind::Success});
}

TEST_F(MeterTest, StayingFullFlashesNothingAndDroppingThenComingBackFlashesAgain) {
    HapticRecorder haptics;
    WearTargets(3);
    LetTheTickFinish();
    ASSERT_EQ(haptics.Count(HapticKind::Success), 1);
    WearTargets(3);
    LetTheTickFinish();
    EXPECT_EQ(haptics.Count(HapticKind::Success), 1) << "recomputing a full meter flashes nothing";
    EXPECT_EQ(M().tick->GetAlpha(), 0.0f);

    // Falling to two of three sets isTickShow again, and the return to full then flashes a second
    // time.
    WearTargets(2);
    EXPECT_EQ(Text(), "%67");
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(M().isTickShow);
    WearTargets(3);
    LetTheTickFinish();
    EXPECT_EQ(haptics.Count(HapticKind::Success), 2);
}

TEST_F(MeterTest, AMeterWithNothingDealtReadsZeroAndOffersNoVideo) {
    // With no targets the share would be 0 divided by 0, which is NaN in floating point. The meter
    // must give 0 instead and keep the button hidden.
    M().ClearTargets();
    WearTargets(3);
    EXPECT_EQ(M().score, 0.0f);
    EXPECT_FALSE(std::isnan(M().score));
    EXPECT_EQ(Text(), "%0");
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(MeterTest, ANewRefreshStartsFromWhatTheMeterShowsWithoutStoppingTheOneRunning) {
    WearTargets(0);
    model->forClothes.listOfBottom[2]->gameObject().SetActive(true);
    model->forClothes.listOfTop[1]->gameObject().SetActive(true);
    model->forClothes.listOfShoes[0]->gameObject().SetActive(true);
    // This tween needs 1 s to reach 1. At 0.5 s it shows about one half; the shoes then come off,
    // so the second tween aims for 2/3 over 0.2 s.
    M().SetValue(1.0f);
    Run(0.5);
    const float midway = Fill();
    model->forClothes.listOfShoes[0]->gameObject().SetActive(false);
    M().SetValue(0.2f);
    Run(0.3);
    // The long tween is still running towards 1 while the short one settled at 2/3 first.
    EXPECT_GT(Fill(), midway);
    Run(0.5);
    EXPECT_EQ(Fill(), 1.0f) << "the earlier tween ends last and its end value stays";
}

TEST_F(MeterTest, WithTheModeOffTheMeterIsLeftAlone) {
    // The mode is turned off before SetValue runs, so three worn targets still leave score and
    // count at zero.
    LaunchOptions::SetRemoteOverride("accuracy_rate_mode_active", "false");
    WearTargets(3);
    EXPECT_EQ(M().score, 0.0f);
    EXPECT_EQ(M().activeCount, 0.0f);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(ButtonShown());
}

// --- the reward button's video ---

struct VideoCase {
    const char* ads;
    bool fixed;          // the fix-up ran
    bool facade = true;  // the scene has an ad facade to ask
};

class RewardVideoTest : public MeterTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override {
        MeterTest::SetUp();
        LaunchOptions::SetAdsMode(GetParam().ads);
        if (GetParam().facade) BuildAdsManager();
        Frame();
        Frame();
        other = &AddModel("B");
        // Model A lacks her target, bottom 2, and model B wears a bottom with that id, so a
        // completed outfit shows up as a swap: A goes to 2 and B to 4.
        Wear(*model, C::Bottom, 4);
        Wear(*other, C::Bottom, 2);
        // Model A's target garments go off and her meter is refreshed, which brings the button up.
        // Bottom 4 is no target of hers, so it stays worn.
        WearTargets(0);
        Run(0.5);  // past the garments' touch-shape refresh, which marks them worn

    }
    AnotherModel* other = nullptr;
};

TEST_P(RewardVideoTest, OnlyAWatchedVideoCompletesTheOutfitAndAnyOtherEndReArmsTheButton) {
    M().isFull = true;  // as the touch handler leaves it
    M().RewardedButton();
    Run(7);  // a house video runs 5 s
    const int watched = [] {
        int n = 0;
        for (const auto& e : AnalyticsLog::Events()) n += e["event"] == AccuracyRateControl::kRewardPlacement;
        return n;
    }();
    if (GetParam().fixed) {
        EXPECT_EQ(Worn(*model, C::Bottom), std::vector<int>{2});
        EXPECT_EQ(Worn(*other, C::Bottom), std::vector<int>{4});
        EXPECT_GE(watched, 1);
        EXPECT_EQ(M().activeCount, 1.0f) << "her target bottom; no model wears her top or shoes";
    } else {
        EXPECT_EQ(Worn(*model, C::Bottom), std::vector<int>{4});
        EXPECT_EQ(Worn(*other, C::Bottom), std::vector<int>{2});
        EXPECT_EQ(watched, 0);
        EXPECT_FALSE(M().isFull) << "the button works again";
        EXPECT_TRUE(ButtonShown());
    }
}

// The last case repeats the ad mode of the first, so its name comes from the facade flag; test
// names must be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Ads, RewardVideoTest,
                         ::testing::Values(VideoCase{"fill", true}, VideoCase{"skip", false}, VideoCase{"none", false},
                                           VideoCase{"fill", false, false}),
                         [](const auto& info) { return info.param.facade ? std::string(info.param.ads) : std::string("NoFacade"); });

}  // namespace
}  // namespace hl::test
