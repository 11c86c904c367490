#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <map>
#include <string>
#include <vector>

#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/RunStageController.h"
#include "tests/support/RunStage.h"

using hl::World;
using hl::test::SmallTrack;

namespace {

// What a model wears: her recorded ids and the garments shown on her, per category.
struct Outfit {
    AnotherModel::ForClothesId ids;
    // One inner list per category, in the order of kAllClothesCategories, holding the indices of
    // the garments switched on.
    std::vector<std::vector<int32_t>> shown;
    // Both halves must match: the recorded ids could agree while the garments actually switched on
    // differ, or the reverse.
    bool operator==(const Outfit& o) const {
        for (ClothesCategory c : kAllClothesCategories)
            if (ids.Ids(c) != o.ids.Ids(c)) return false;
        return shown == o.shown;
    }
};

// Takes a snapshot of a model, whose forClothesId must be set. A garment counts by its own active
// flag, so a model under an inactive parent still reports what she wears. Null slots are skipped
// but keep their index: a list of off, on, null, on gives {1, 3}.
Outfit OutfitOf(const AnotherModel& m) {
    Outfit out{*m.forClothesId, {}};
    for (ClothesCategory c : kAllClothesCategories) {
        std::vector<int32_t> ids;
        const auto& list = m.forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->gameObject().activeSelf()) ids.push_back(static_cast<int32_t>(i));
        out.shown.push_back(ids);
    }
    return out;
}

class RunScenarioTest : public hl::test::RunStage {
protected:
    // Session flag and starting cash are set before the load, so the scene is set up with them in
    // place. The run is not started here, which leaves callers room to record outfits or set
    // prices first.
    void LoadRun(const SmallTrack& track, int32_t startingMoney) {
        GameManager::SessionStarted = true;
        GameManager::SetStartingMoney(startingMoney);
        Load(track);
    }
    size_t Hired() const { return AnotherModelManager::instance->activeAnotherModels.size(); }
    bool Reached(float z) const { return Runner().transform().position().z >= z; }
};

TEST_F(RunScenarioTest, TwoHiredModelsReachTheDressingStageUnderTheRegistryInTheirOutfits) {
    LoadRun(SmallTrack(10, 16).Gate(5, {0}).Gate(10, {0}), 100);
    std::map<std::string, Outfit> outfits;
    // Recorded before the start, as the reference for the comparison in the dressing stage.
    for (const char* name : {"Model 0.0", "Model 1.0"}) outfits[name] = OutfitOf(Model(name));
    EXPECT_FALSE(outfits["Model 0.0"].ids.bottomIds.empty());  // dressed at set-up
    TapToStart();
    ASSERT_TRUE(RunUntil([&] { return Hired() == 2; }, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return Reached(15.5f); }, 5.0f));
    EXPECT_FALSE(Session().leftAndRightFree);
    Seconds(0.7f);  // the doors' view, then the cover slides in
    EXPECT_TRUE(Runner().doorCvc->activeSelf());
    EXPECT_LT(CoverX(), 0.0f);
    Seconds(1.0f);
    ASSERT_TRUE(RunUntil([] { return World::Get().activeScene() == scenes::kDressing; }, 1.0f));
    Frames(2);

    const AnotherModelManager& registry = *AnotherModelManager::instance;
    ASSERT_EQ(registry.activeAnotherModels.size(), 2u);
    for (const hl::Ref<AnotherModel>& ref : registry.activeAnotherModels) {
        ASSERT_TRUE(ref);
        EXPECT_TRUE(ref->transform().IsChildOf(registry.transform()));
        // Using at() rather than [] makes an unexpected model name fail the test instead of
        // comparing her with a newly inserted empty outfit.
        EXPECT_TRUE(outfits.at(ref->gameObject().name) == OutfitOf(*ref)) << ref->gameObject().name;
    }
    // Started with 100, so the two hires took 20 together.
    EXPECT_EQ(Ui().txtMoney->text, "80");  // the dressing stage shows the run's cash
    EXPECT_FALSE(Part1Controller::instance);
}

// Every limb of the designer and of a gate model, traced frame by frame as the designer
// sets off, the model is hired, walks aside, stands and walks on behind her: a change of
// clip crossfades, so no bone turns further in one frame than a stride carries it (the
// knee snapped 39 degrees as a walk began from a stance that leaves the knees alone).
TEST_F(RunScenarioTest, NoLimbJumpsAsTheDesignerSetsOffAndAHiredModelWalksStandsAndFollows) {
    constexpr float kLargestTurn = 12.0f;  // degrees in one frame; a stride turns a knee about 5
    LoadRun(SmallTrack(10, 40).Gate(5, {0}), 100);
    std::vector<hl::Transform*> bones;
    const auto collect = [&](hl::Transform& t, auto& self) -> void {
        for (hl::Transform* child : t.children()) {
            bones.push_back(child);
            self(*child, self);
        }
    };
    collect(Runner().fashionDesignerModel->transform(), collect);
    AnotherModel& model = *World::Get().FindObjectsOfType<AnotherModel>().front();
    collect(model.animator->transform(), collect);
    std::vector<glm::quat> before;
    const auto turns = [&] {
        float largest = 0.0f;
        for (size_t i = 0; i < bones.size(); ++i) {
            const glm::quat now = bones[i]->localRotation();
            if (i < before.size()) largest = std::max(largest, glm::degrees(glm::angle(glm::inverse(before[i]) * now)));
            if (i < before.size()) before[i] = now;
            else before.push_back(now);
        }
        return largest;
    };
    turns();
    TapToStart();
    // The clip the model plays -> the largest turn of any traced bone (hers or the designer's) in a frame.
    std::map<std::string, float> largestIn;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frames(1);
        float& largest = largestIn[model.animator->currentClipName()];
        largest = std::max(largest, turns());
    }
    ASSERT_EQ(Hired(), 1u);
    for (const char* clip : {"walk", "stand"}) EXPECT_TRUE(largestIn.count(clip)) << "she never played " << clip;
    for (const auto& [clip, turn] : largestIn) EXPECT_LT(turn, kLargestTurn) << "while she played " << clip;
}

TEST_F(RunScenarioTest, ARunEndingWithOneModelFailsWithThePanelAfterPointEightSeconds) {
    LoadRun(SmallTrack(10, 12).Gate(5, {0}), 100);
    TapToStart();
    ASSERT_TRUE(RunUntil([&] { return !Session().leftAndRightFree; }, 10.0f));  // the end trigger
    Seconds(0.6f);
    EXPECT_EQ(Events("level_failed"), 0);  // 0.65 s of the doors' view first
    Seconds(0.1f);
    EXPECT_EQ(Events("level_failed"), 1);
    // This brings the time since the end trigger to 1.4 s, just short of 0.65 + 0.8 = 1.45 s. The
    // next wait ends at 1.55 s, when the panel must be up.
    Seconds(0.7f);
    EXPECT_FALSE(Shown("FailedPanel"));
    Seconds(0.15f);
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_TRUE(Session().move);  // she walks on; only steering is off
    EXPECT_EQ(World::Get().activeScene(), scenes::kRun);
}

TEST_F(RunScenarioTest, BothFailurePathsInOneRunOpenOnePanelAndSendOneEvent) {
    // A gate past the end trigger: she fails the end with one model, walks on and meets it.
    LoadRun(SmallTrack(10, 9).Gate(5, {0}).Gate(13, {0, 1.8f}), 100);
    // At 500 both models of the second gate are far beyond the 100 she started with, so that gate
    // fails whichever of them she meets.
    Price("Model 1.0", 500);
    Price("Model 1.1", 500);
    TapToStart();
    // Failing at the end trigger leaves move on, so waiting for it to go off singles out the
    // second failure, at the gate.
    ASSERT_TRUE(RunUntil([&] { return !Session().move; }, 10.0f));  // stopped at the last gate
    Seconds(2.0f);
    EXPECT_EQ(Events("level_failed"), 1);
    EXPECT_EQ(haptics.Count(hl::HapticKind::Failure), 1);
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_EQ(Ui().failedReason->text, "Too few models: 1 of 2");  // the first failure's reason stays
}

// A run that fails: the track, the starting cash, gate prices set after the set-up,
// and what the failed panel says.
struct FailedRun {
    const char* name;
    SmallTrack track;
    int32_t cash;
    // Model name and price pairs, applied after the load because the models must exist by then.
    // Empty keeps the prices of the set-up.
    std::vector<std::pair<const char*, int32_t>> prices;
    const char* reason;
};

class FailedPanelReasonTest : public RunScenarioTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(FailedPanelReasonTest, ThePanelSaysWhyTheRunFailed) {
    const FailedRun& run = GetParam();
    LoadRun(run.track, run.cash);
    for (const auto& [model, price] : run.prices) Price(model, price);
    TapToStart();
    // Waits for the panel to be more than half faded in, not merely active, before its text is
    // read.
    ASSERT_TRUE(RunUntil([&] { return Shown("FailedPanel") && FailedPanelAlpha() > 0.5f; }, 15.0f));
    EXPECT_TRUE(Shown("Reason"));
    EXPECT_EQ(Ui().failedReason->text, run.reason);
}

// The first two cases swap the prices between the two models of one gate. Both expect $31, the
// lower price, so the reason must not depend on which model she walks into.
INSTANTIATE_TEST_SUITE_P(
    Runs, FailedPanelReasonTest,
    ::testing::Values(
        FailedRun{"GateWhereSheMeetsTheCheaperModel", SmallTrack(10, 20).Gate(5, {0, 1.8f}), 30,
                  {{"Model 0.0", 31}, {"Model 0.1", 45}}, "Not enough cash: $30, she costs $31"},
        FailedRun{"GateWhereSheMeetsThePricierModel", SmallTrack(10, 20).Gate(5, {0, 1.8f}), 30,
                  {{"Model 0.0", 45}, {"Model 0.1", 31}}, "Not enough cash: $30, she costs $31"},
        FailedRun{"GateWithCashEqualToThePrice", SmallTrack(10, 20).Gate(5, {0, 1.8f}), 40,
                  {{"Model 0.0", 40}, {"Model 0.1", 40}}, "Not enough cash: $40, she costs $40"},
        FailedRun{"EndWithOneModel", SmallTrack(10, 12).Gate(5, {0}), 100, {}, "Too few models: 1 of 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunScenarioTest, RetryReloadsTheLevelWithTheSameLayoutAndOutfits) {
    GameManager::SetLevel(2);
    SmallTrack track(0, 30);
    track.Gate(5, {0, 1.8f}).Gate(12, {0, 1.8f}).Gate(19, {0, 1.8f});
    track.level.isRandom = true;
    track.level.decreaseMoneyValueMax = 400;
    track.level.singleGateMaxCount = 1;
    LoadRun(track, 0);
    std::map<std::string, std::pair<int32_t, Outfit>> before;
    for (AnotherModel* m : World::Get().FindObjectsOfType<AnotherModel>(true))
        before[m->gameObject().name] = {m->value, OutfitOf(*m)};
    const hl::Ref<ClothesManager> firstGenerator = ClothesManager::instance;

    TapToStart();
    ASSERT_TRUE(RunUntil([&] { return Shown("FailedPanel") && FailedPanelAlpha() > 0.5f; }, 15.0f));
    ASSERT_TRUE(Click(controls::kRetryButton));
    EXPECT_EQ(GameManager::Money(), 0);
    EXPECT_TRUE(AnotherModelManager::instance->activeAnotherModels.empty());
    EXPECT_FALSE(firstGenerator);  // destroyed, so the reloaded scene brings a fresh one
    EXPECT_LT(CoverX(), 0.1f);     // the cover slides in
    const int loads = World::Get().sceneLoadCount();
    Seconds(0.95f);
    EXPECT_EQ(World::Get().sceneLoadCount(), loads);
    Seconds(0.1f);
    ASSERT_EQ(World::Get().sceneLoadCount(), loads + 1);
    Frames(2);

    EXPECT_TRUE(ClothesManager::instance);
    EXPECT_FALSE(Ui().notAgainFailed);
    EXPECT_TRUE(Shown(controls::kTapToStart));  // a later run: no intro
    std::map<std::string, std::pair<int32_t, Outfit>> after;
    for (AnotherModel* m : World::Get().FindObjectsOfType<AnotherModel>(true))
        after[m->gameObject().name] = {m->value, OutfitOf(*m)};
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, state] : before) {
        SCOPED_TRACE(name);
        EXPECT_EQ(after.at(name).first, state.first);
        EXPECT_TRUE(after.at(name).second == state.second);
    }
}

TEST_F(RunScenarioTest, ATapAfterAFailureCannotReviveTheRunner) {
    LoadRun(SmallTrack(100, 20).Gate(5, {0, 1.8f}), 100);
    TapToStart();
    EXPECT_FALSE(Shown(controls::kTapToStart));  // the control hides itself
    ASSERT_TRUE(RunUntil([&] { return !Session().move; }, 10.0f));
    Ui().StartGame();
    Frames(30);
    EXPECT_FALSE(Session().move);
    EXPECT_FALSE(Session().leftAndRightFree);
}

// A finger tapping at a pixel of the 1080 x 1920 screen (y down, as in input scripts).
struct ScreenTap {
    const char* where;
    int x, y;
};

class TapAnywhereTest : public RunScenarioTest, public ::testing::WithParamInterface<ScreenTap> {
protected:
    // A later level, so the upgrade buttons are up with the prompt, and diamonds to buy one.
    void LoadWithUpgrades() {
        GameManager::SetLevel(2);
        GameManager::SetDiamond(30);
        LoadRun(SmallTrack(10, 40).Gate(20, {0}), 0);
        // Waits for the prompt and for the cover to have moved fully aside, because a tap under
        // the cover does not start the run. The fade-in time of the upgrade buttons follows.
        ASSERT_TRUE(RunUntil([&] { return Shown(controls::kTapToStart) && CoverX() >= UIController::kCoverRight; }, 10.0f));
        Seconds(UIController::kUpgradeFadeInSeconds);
    }
    void TapAt(int x, int y) { PlayScript({{{"t", 0.0}, {"down", {x, y}}}, {{"t", 0.1}, {"up", true}}}, 0.5); }
};

TEST_P(TapAnywhereTest, ATapAwayFromThePromptStartsTheRun) {
    LoadWithUpgrades();
    TapAt(GetParam().x, GetParam().y);
    EXPECT_TRUE(Session().move);
    EXPECT_TRUE(Session().leftAndRightFree);
    EXPECT_FALSE(Shown(controls::kTapToStart));  // the control hides itself
    // Still at level 1: the tap started the run without also buying an upgrade, though there were
    // diamonds for one.
    EXPECT_EQ(GameManager::StartingCoinLevel(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screen, TapAnywhereTest,
                         ::testing::Values(ScreenTap{"TopLeftOverTheHeadsUp", 60, 120}, ScreenTap{"RightEdge", 1060, 900},
                                           ScreenTap{"AboveThePrompt", 540, 500},
                                           ScreenTap{"BetweenTheUpgradeButtons", 540, 1670},
                                           ScreenTap{"BottomEdge", 540, 1900}),
                         [](const auto& info) { return std::string(info.param.where); });

TEST_F(TapAnywhereTest, ATapOnAnUpgradeButtonBuysAndLeavesThePromptWaiting) {
    LoadWithUpgrades();
    PlayScript({{{"t", 0.0}, {"click", controls::kUpgradeStartingCoin}}}, 0.5);
    EXPECT_EQ(GameManager::StartingCoinLevel(), 2);
    // The upgrade cost 25 of the 30 diamonds.
    EXPECT_EQ(GameManager::Diamond(), 5);
    EXPECT_FALSE(Session().move);
    EXPECT_TRUE(Shown(controls::kTapToStart));

    TapAt(540, 500);  // the next tap elsewhere starts, once
    EXPECT_TRUE(Session().move);
    EXPECT_EQ(GameManager::StartingCoinLevel(), 2);
}

// Once she walks, the fading upgrade buttons take no press: a starting-cash purchase then
// would set her cash mid-run.
TEST_F(TapAnywhereTest, AnUpgradeButtonFadingOutAfterTheStartBuysNothing) {
    LoadWithUpgrades();
    const double duringTheFade = 0.5 * UIController::kUpgradeFadeOutSeconds;
    PlayScript({{{"t", 0.0}, {"down", {540, 500}}},
                {{"t", 0.02}, {"up", true}},
                {{"t", duringTheFade}, {"click", controls::kUpgradeStartingCoin}}},
               0.5);
    EXPECT_TRUE(Session().move);
    EXPECT_EQ(GameManager::StartingCoinLevel(), 1);
    EXPECT_EQ(GameManager::Diamond(), 30);
}

TEST_F(TapAnywhereTest, ATapWhileTheCoverIsOverTheScreenDoesNotStart) {
    GameManager::SetLevel(2);
    LoadRun(SmallTrack(10, 40).Gate(20, {0}), 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(controls::kTapToStart); }, 10.0f));
    // Unlike LoadWithUpgrades, this test does not wait for the cover to clear. The check makes
    // sure it is less than halfway to its resting place, or the tap would prove nothing.
    ASSERT_LT(CoverX(), UIController::kCoverRight * 0.5f);
    TapAt(540, 500);
    EXPECT_FALSE(Session().move);
    EXPECT_TRUE(Shown(controls::kTapToStart));
}

// Lays out six gates of two models but allows only four gates, so at most 4 x 2 = 8 of the 12
// models may be in play and dressed.
TEST_F(RunScenarioTest, TheGeneratorDressesOnlyTheModelsInPlay) {
    GameManager::SetLevel(9);
    SmallTrack track(10, 60);
    for (int i = 0; i < 6; ++i) track.Gate(5.0f + 7.0f * i, {-0.9f, 0.9f});
    track.level.gateCount = 4;
    track.level.isRandom = true;
    track.level.singleGateMaxCount = 3;
    LoadRun(track, 0);
    const auto& dressed = ClothesManager::instance->anotherModels;
    size_t shown = 0;
    for (AnotherModel* m : World::Get().FindObjectsOfType<AnotherModel>(true)) {
        // Looks at the whole hierarchy, so a model also counts as out of play when a parent is
        // switched off.
        const bool inPlay = m->gameObject().activeInHierarchy();
        shown += inPlay;
        // A model in play must be listed exactly once. One out of play that was listed twice would
        // slip through here, but the size comparison after the loop catches it.
        EXPECT_EQ(std::count(dressed.begin(), dressed.end(), hl::Ref<AnotherModel>(m)) == 1, inPlay) << m->gameObject().name;
    }
    EXPECT_EQ(dressed.size(), shown);
    EXPECT_LE(shown, 8u);
}

}  // namespace
