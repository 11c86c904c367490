/*
 * Checks the score itself on bare models: SetValue counts the target garments that are shown and
 * divides by the number of targets dealt. ControlFor comes first, since it ties the control to the
 * model whose garments are counted; then targets are added, garments shown and SetValue called.
 * The parameterised cases cover which garments count, and the other tests cover a model without
 * targets, a garment taken off, cleared targets and the mode being off.
 */
#include "game/dressing/AccuracyRateControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/LaunchOptions.h"
#include "game/core/RemoteHandler.h"
#include "tests/support/BareModel.h"
#include "tests/support/FreshProcess.h"

using C = ClothesCategory;

namespace {

struct Garment {
    C category;
    int id;
};

class AccuracyRateControlTest : public hl::test::FreshProcess {
protected:
    AccuracyRateControl& ControlFor(const BareModel& m) {
        auto& control = m.root->AddComponent<AccuracyRateControl>();
        // The link goes both ways, so the control can reach the garments it counts and the model
        // can reach its control.
        control.anotherModel = m.model;
        m.model->accuracyRateControl = &control;
        return control;
    }
    static void Wear(const BareModel& m, std::initializer_list<Garment> garments) {
        for (const Garment& g : garments) m.Garment(g.category, g.id).gameObject().SetActive(true);
    }
};

struct ScoreCase {
    const char* name;
    std::vector<Garment> targets;
    std::vector<Garment> worn;
    float activeCount;
    float score;
};

class ScoreCases : public AccuracyRateControlTest, public ::testing::WithParamInterface<ScoreCase> {};

// Only worn target garments count; other garments she wears do not lower the score.
TEST_P(ScoreCases, ScoreIsTheShareOfTargetGarmentsWorn) {
    const ScoreCase& c = GetParam();
    BareModel m;
    AccuracyRateControl& control = ControlFor(m);
    for (const Garment& g : c.targets) control.AddTarget(g.category, g.id);
    // Wear takes a braced list and cannot be given the vector held in a case, so its loop is
    // repeated here.
    for (const Garment& g : c.worn) m.Garment(g.category, g.id).gameObject().SetActive(true);
    control.SetValue(0.2f);
    EXPECT_FLOAT_EQ(control.maxCount, static_cast<float>(c.targets.size()));
    // A target matches by category and id together. With bottom 1 and top 2 as targets, wearing
    // top 1 and bottom 2 counts 0 of 2.
    EXPECT_FLOAT_EQ(control.activeCount, c.activeCount);
    EXPECT_FLOAT_EQ(control.score, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    AccuracyRateControl, ScoreCases,
    ::testing::Values(
        ScoreCase{"nothing_worn", {{C::Bottom, 1}, {C::Top, 2}}, {}, 0, 0},
        ScoreCase{"all_worn", {{C::Bottom, 1}, {C::Top, 2}, {C::Shoes, 0}}, {{C::Bottom, 1}, {C::Top, 2}, {C::Shoes, 0}}, 3, 1},
        ScoreCase{"extra_garments_do_not_lower", {{C::Bottom, 1}, {C::Top, 2}},
                  {{C::Bottom, 1}, {C::Top, 2}, {C::Outwear, 0}, {C::Accessories, 2}}, 2, 1},
        ScoreCase{"same_id_other_category_does_not_count", {{C::Bottom, 1}, {C::Top, 2}}, {{C::Top, 1}, {C::Bottom, 2}}, 0, 0},
        ScoreCase{"two_bottoms_dealt_one_worn", {{C::Bottom, 0}, {C::Bottom, 2}, {C::Shoes, 1}}, {{C::Bottom, 2}, {C::Shoes, 1}}, 2,
                  2.0f / 3.0f},
        ScoreCase{"several_accessories", {{C::Accessories, 0}, {C::Accessories, 1}, {C::Outwear, 2}, {C::Top, 0}},
                  {{C::Accessories, 1}, {C::Outwear, 2}, {C::Top, 0}}, 3, 0.75f},
        ScoreCase{"hair_is_never_a_target", {{C::Shoes, 2}}, {{C::Hair, 2}, {C::Shoes, 2}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccuracyRateControlTest, AModelDealtNothingScoresZeroNotNaN) {
    BareModel m;
    AccuracyRateControl& control = ControlFor(m);
    Wear(m, {{C::Bottom, 0}, {C::Top, 1}});
    control.SetValue(0.2f);
    EXPECT_FLOAT_EQ(control.maxCount, 0.0f);
    // Worn garments count for nothing without targets, and the zero count must not be divided by
    // the zero maximum, which would give NaN.
    EXPECT_FLOAT_EQ(control.activeCount, 0.0f);
    EXPECT_FALSE(std::isnan(control.score));
    EXPECT_EQ(control.score, 0.0f);
}

TEST_F(AccuracyRateControlTest, AHiddenGarmentNoLongerCounts) {
    BareModel m;
    AccuracyRateControl& control = ControlFor(m);
    control.AddTarget(C::Bottom, 1);
    control.AddTarget(C::Top, 0);
    Wear(m, {{C::Bottom, 1}, {C::Top, 0}});
    control.SetValue(0.2f);
    ASSERT_FLOAT_EQ(control.score, 1.0f);
    m.Garment(C::Top, 0).gameObject().SetActive(false);
    // The count is taken afresh from what is shown, so it falls from 2 to 1 and the score to 1/2.
    control.SetValue(0.2f);
    EXPECT_FLOAT_EQ(control.score, 0.5f);
}

TEST_F(AccuracyRateControlTest, ClearingTheTargetsEmptiesEveryListAndTheCount) {
    BareModel m;
    AccuracyRateControl& control = ControlFor(m);
    // One target in each listed category brings the maximum to 5, which also pins the length of
    // the category list.
    for (C c : AccuracyRateControl::kTargetCategories) control.AddTarget(c, 1);
    ASSERT_FLOAT_EQ(control.maxCount, 5.0f);
    control.ClearTargets();
    EXPECT_FLOAT_EQ(control.maxCount, 0.0f);
    for (C c : AccuracyRateControl::kTargetCategories) EXPECT_TRUE(control.accuracyRateIds.Ids(c).empty()) << CategoryKey(c);
}

TEST_F(AccuracyRateControlTest, WithTheModeOffTheScoreIsLeftAlone) {
    hl::LaunchOptions::SetRemoteOverride(RemoteHandler::kAccuracyRateModeKey, "false");
    BareModel m;
    AccuracyRateControl& control = ControlFor(m);
    control.AddTarget(C::Bottom, 1);
    Wear(m, {{C::Bottom, 1}});
    // Bottom 1 is a worn target and would score 1 of 1, so the zeros below show that SetValue left
    // the values untouched.
    control.SetValue(0.2f);
    EXPECT_FLOAT_EQ(control.activeCount, 0.0f);
    EXPECT_FLOAT_EQ(control.score, 0.0f);
}

}  // namespace
