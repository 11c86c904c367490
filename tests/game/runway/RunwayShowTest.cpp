/*
 * Plays the closing runway show from hired models to the level-completed panel and checks what
 * each stage leaves behind. Hire puts dressed models in the registry, OpenRunway copies their look
 * onto the slots and starts the walk, and RunUntil or RunToPanel steps frames until a condition or
 * the panel is reached. The slots walk to a stop line and pose, the jury members raise their
 * boards in turn, and their awards are added to the session before the registry is emptied and the
 * level advances. Seeds, levels, money and scores are set before the stage that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/MaterialControl.h"
#include "tests/support/RunwayStage.h"
#include "tests/support/SoundFrames.h"

using hl::World;

namespace {

class RunwayShowTest : public hl::test::RunwayStage {
protected:
    static int State(const AnotherModel& model) { return model.animator->GetInteger(states::kParameter); }
    // Collects the list positions of the active garments in ascending order. A position serves as
    // the garment's id, so the result can be compared directly with the ids in the clothes record.
    static std::vector<int32_t> Shown(const AnotherModel& model, ClothesCategory c) {
        std::vector<int32_t> ids;
        const auto& list = model.forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->gameObject().activeSelf()) ids.push_back(static_cast<int32_t>(i));
        return ids;
    }
    static bool UnderwearShown(const AnotherModel& model, size_t piece) {
        return model.underWear[piece]->gameObject().activeSelf();
    }
    static int LevelCompletedEvents(int level) {
        int n = 0;
        // Each comparison adds 0 or 1. The backend and event name are tested first, so params is
        // read only for an event of the right kind; a const JSON lookup of an absent key is
        // undefined.
        for (const auto& e : hl::AnalyticsLog::Events())
            n += e["backend"] == "maker" && e["event"] == "level_completed" && e["params"]["level"] == level;
        return n;
    }
    // A seed whose first draw from [0, members) is `seat`.
    static int32_t SeedDrawing(int32_t seat, int32_t members) {
        for (int32_t seed = 0;; ++seed)
            if (hl::RandomStream(seed).Range(0, members) == seat) return seed;
    }
};

TEST_F(RunwayShowTest, EachSlotTakesItsDressedModelsOutfitColoursAndWalks) {
    const std::vector<AnotherModel*> dressed = Hire(3);
    OpenRunway();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AnotherModel& slot = Slot(i);
        const AnotherModel& from = *dressed[i];
        EXPECT_TRUE(slot.gameObject().activeSelf());
        // Compares the records themselves, so a slot holding an equal copy would fail.
        EXPECT_EQ(slot.forClothesId, from.forClothesId) << "the record is shared, not copied";
        EXPECT_EQ(slot.materialControl->activeMaterials, from.materialControl->activeMaterials);
        for (ClothesCategory c : kAllClothesCategories) EXPECT_EQ(Shown(slot, c), from.forClothesId->Ids(c));
        const Clothes& bottom = *slot.GarmentById(ClothesCategory::Bottom, BottomOf(static_cast<int>(i)));
        // Every material control of the bottom must carry the same colourway, so the expected list
        // repeats one id as often as there are controls.
        EXPECT_EQ(*bottom.randomMaterialControl->materialIds,
                  std::vector<int32_t>(bottom.randomMaterialControl->materialControls.size(), ColourwayOf(static_cast<int>(i))));
        EXPECT_FALSE(UnderwearShown(slot, 0)) << "she wears a bottom";
        // Piece 0 goes with the bottom and piece 1 with the top, so the second shows only on
        // models hired without a top.
        EXPECT_EQ(UnderwearShown(slot, 1), !WearsTop(static_cast<int>(i)));
        EXPECT_EQ(State(slot), 1);
        EXPECT_GT(from.transform().position().z, 32.0f) << "the dressed model waits behind the curtain";
        EXPECT_TRUE(from.gameObject().activeSelf());
    }
    for (size_t i = 3; i < Show().anotherModels.size(); ++i) EXPECT_FALSE(Slot(i).gameObject().activeSelf());
    EXPECT_TRUE(Show().isMove);
}

TEST_F(RunwayShowTest, AtTheStopLineEverySlotPosesShownOrNot) {
    Hire(2);
    OpenRunway();
    const float startZ = Show().transform().position().z;
    Seconds(1.0f);
    // She walks towards smaller z, hence start minus current. The speed is read while she is still
    // moving, as it drops to 0 at the stop line.
    EXPECT_NEAR(startZ - Show().transform().position().z, Show().speed, 0.1f) << "one second of walking";
    ASSERT_TRUE(RunUntil([] { return !Show().isMove; }, 20.0f));
    // Not an equality, because the last step may carry the show a little past the line.
    EXPECT_LE(Show().transform().position().z, Show().stopZValue);
    EXPECT_EQ(Show().speed, 0.0f);
    // Goes over all slots, not just the two that are filled: hidden ones must receive their pose
    // and playback speed as well.
    for (const auto& ref : Show().anotherModels) {
        SCOPED_TRACE(ref->gameObject().name);
        EXPECT_EQ(State(*ref), ref->animationId);
        EXPECT_GE(ref->animator->speed, Part3Controller::kPoseSpeedMin);
        EXPECT_LE(ref->animator->speed, Part3Controller::kPoseSpeedMax);
    }
    const float stoppedZ = Show().transform().position().z;
    Seconds(1.0f);
    EXPECT_EQ(Show().transform().position().z, stoppedZ);
}

TEST_F(RunwayShowTest, MoreHiredModelsThanSlotsFillTheSlotsThereAre) {
    Hire(12);
    OpenRunway();
    for (const auto& ref : Show().anotherModels) EXPECT_TRUE(ref->gameObject().activeSelf());
    EXPECT_TRUE(RunToPanel());
    // Models that found no free slot have to leave the registry at the end too.
    EXPECT_TRUE(registry().activeAnotherModels.empty());
}

TEST_F(RunwayShowTest, ARegistryModelDestroyedOnTheWayLeavesItsSlotEmpty) {
    const std::vector<AnotherModel*> dressed = Hire(3);
    hl::Destroy(dressed[1]->gameObject());
    // One frame lets the destruction take effect before the runway reads the registry.
    Frames(1);
    OpenRunway();
    EXPECT_TRUE(Slot(0).gameObject().activeSelf());
    // The gap stays in place: the third model keeps slot 2 and does not move up into slot 1.
    EXPECT_FALSE(Slot(1).gameObject().activeSelf());
    EXPECT_TRUE(Slot(2).gameObject().activeSelf());
    EXPECT_TRUE(RunToPanel());
}

TEST_F(RunwayShowTest, TheJuryCameraTurnsOnAtJuriTimeAndEachMemberLiftsHerBoard) {
    Hire(2);
    OpenRunway();
    hl::GameObject& camera = *Show().cvc;
    EXPECT_FALSE(camera.activeSelf());
    // Looks 0.1 s before and 0.1 s after juriTime, which leaves room for frame rounding on both
    // sides.
    Seconds(Show().juriTime - 0.1f);
    EXPECT_FALSE(camera.activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(camera.activeSelf());
    // The clock already stands at juriTime + 0.1, so this stops 0.1 s before the opening wait
    // ends, when no board may be up yet.
    Seconds(Part3Controller::kJuryOpeningWait - 0.2f);
    for (const auto& member : Show().listOfAllJuri) {
        EXPECT_FALSE(Scored(*member));
        EXPECT_EQ(member->fullBodyBipedIK->positionWeight, 0.0f);
    }
    ASSERT_TRUE(RunToPanel());
    for (const auto& member : Show().listOfAllJuri) {
        SCOPED_TRACE(member->gameObject().name);
        EXPECT_TRUE(Scored(*member));
        // By the time the panel opens the boards are hidden again, while the arm weight has stayed
        // at 1 and the score text is kept.
        EXPECT_FALSE(member->board->activeSelf());
        EXPECT_EQ(member->fullBodyBipedIK->positionWeight, 1.0f);
        EXPECT_EQ(member->text->text, std::to_string(member->juriDiamond)) << "mode on: the award is the score";
    }
    for (const auto& confetti : Show().confettis) EXPECT_TRUE(confetti->gameObject().activeSelf());
    // At least one heavy pulse for each confetti; other heavy pulses are allowed.
    EXPECT_GE(haptics.Count(hl::HapticKind::HeavyImpact), static_cast<int>(Show().confettis.size()));
}

TEST_F(RunwayShowTest, MembersScoreInSeatingOrderFromTheDrawnSeatAndTheirAwardsAddUp) {
    Hire(2, 55.0f);
    OpenRunway();
    ASSERT_EQ(Show().listOfAllJuri.size(), 3u);
    ASSERT_TRUE(RunUntil([] { return !Show().isMove; }, 20.0f));  // the pose draws are done
    // The poses draw from the same random stream, so seeding any earlier would let them use up the
    // draw meant for the seat. From here the next draw out of three gives seat 2.
    hl::Random::InitState(SeedDrawing(2, 3));
    std::vector<size_t> order;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Runs on every poll and appends a member the first time she is seen as scored, so the
            // list records the order in time and not the seat index.
            for (size_t i = 0; i < 3; ++i)
                if (Scored(Member(i)) && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
            return order.size() == 3;
        },
        20.0f));
    // Seating order wraps round after the last seat: 2, then 3 % 3 = 0, then 4 % 3 = 1.
    EXPECT_EQ(order, (std::vector<size_t>{2, 0, 1}));
    ASSERT_TRUE(RunToPanel());
    EXPECT_EQ(Session().currentDiamond, Member(0).juriDiamond + Member(1).juriDiamond + Member(2).juriDiamond);
}

TEST_F(RunwayShowTest, AnEmptyJuryGoesStraightToTheConfettiAndAddsNothing) {
    Hire(2, 90.0f);
    OpenRunway();
    // Emptied after the runway is built but before the jury's turn. Even a score of 90 must add
    // nothing when nobody is there to award it.
    Show().listOfAllJuri.clear();
    ASSERT_TRUE(RunToPanel());
    EXPECT_EQ(Session().currentDiamond, 0);
    EXPECT_TRUE(Show().confettis.front()->gameObject().activeSelf());
}

TEST_F(RunwayShowTest, TheLastLevelIndexAStoreCanHoldStaysThereAtTheEndOfTheShow) {
    GameManager::SetLevel(INT32_MAX);
    Hire(2, 85.0f);
    OpenRunway();
    ASSERT_TRUE(RunToPanel());
    // Adding 1 to INT32_MAX would overflow, so the stored level stays put. The event, which
    // otherwise reports the index plus 1, stops at the same limit.
    EXPECT_EQ(GameManager::Level(), INT32_MAX);
    EXPECT_EQ(LevelCompletedEvents(INT32_MAX), 1);
}

// The cash reset and the level advance are one commit: a refused write keeps neither.
TEST_F(RunwayShowTest, ALevelAdvanceTheDiskRefusesTakesTheCashResetWithIt) {
    GameManager::SetLevel(6);
    Hire(2, 85.0f);
    OpenRunway();
    GameManager::SetMoney(140);
    // Refuses the write of the level key only. The cash reset would be accepted on its own, so
    // finding 140 afterwards proves that the two are stored together or not at all.
    hl::Prefs::SetWriteHook([](std::string_view key) { return key != GameManager::kLevelKey; });
    ASSERT_TRUE(RunToPanel());
    hl::Prefs::SetWriteHook({});
    EXPECT_EQ(GameManager::Level(), 6);
    EXPECT_EQ(GameManager::Money(), 140);
}

TEST_F(RunwayShowTest, TheEndOfTheShowEmptiesTheRegistryAndAdvancesTheLevel) {
    GameManager::SetLevel(6);
    GameManager::SetMoney(140);
    const std::vector<AnotherModel*> dressed = Hire(2, 85.0f);
    // The raw pointers dangle once the models are destroyed, whereas these handles then test as
    // false, so only they may be checked after the show.
    std::vector<hl::Ref<AnotherModel>> handles(dressed.begin(), dressed.end());
    OpenRunway();
    // Confirms that the generator exists beforehand, without which its absence at the end would
    // prove nothing.
    ASSERT_TRUE(ClothesManager::instance);
    ASSERT_TRUE(RunToPanel());
    EXPECT_TRUE(registry().activeAnotherModels.empty());
    for (const auto& handle : handles) EXPECT_FALSE(handle) << "the dressed models are destroyed";
    EXPECT_EQ(GameManager::Money(), 0);
    // The event counts levels from 1 while the stored index counts from 0, so finishing index 6 is
    // reported as level 7.
    EXPECT_EQ(LevelCompletedEvents(7), 1);
    EXPECT_EQ(GameManager::Level(), 7);
    EXPECT_FALSE(ClothesManager::instance) << "the generator goes with the level";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(Member(i).juriDiamond, 7) << "score 85 at level 6 centres on 8";
        EXPECT_LE(Member(i).juriDiamond, 9);
    }
    EXPECT_EQ(Ui().levelCompleted->txt->text, std::to_string(Session().currentDiamond));

    const nlohmann::json snapshot = hl::SnapshotSections::Collect();
    const nlohmann::json& runway = snapshot["runway"];
    EXPECT_EQ(runway["score"], 85.0f);
    EXPECT_EQ(runway["diamondsAwarded"], Session().currentDiamond);
    // Stops the test before the loop indexes a jury list of another length.
    ASSERT_EQ(runway["jury"].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runway["jury"][i]["scored"], true);
        EXPECT_EQ(runway["jury"][i]["text"], Member(i).text->text);
    }
    EXPECT_EQ(runway["models"][0]["shown"], true);
    // Only two models were hired, so the third slot has to be reported as hidden.
    EXPECT_EQ(runway["models"][2]["shown"], false);
    const nlohmann::json& panel = snapshot["ui"]["levelCompleted"];
    EXPECT_EQ(panel["shown"], true);
    EXPECT_EQ(panel["multi"], 2) << "the needle starts at 44°, in the ×2 zone";
    EXPECT_EQ(panel["txt"], std::to_string(Session().currentDiamond));
}

// The first board comes up with its sound; with sound off the show is silent.
class JurySoundTest : public RunwayShowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JurySoundTest, AJuryBoardSoundsInTheFrameItComesUp) {
    const bool muted = GetParam();
    Hire(2);
    OpenRunway();
    hl::test::SoundFrames sound;
    // Muting comes after the runway has opened but before any board is raised, so the choice
    // covers the board's cue.
    if (muted) Sfx::SetMuted(true);
    const auto anyScored = [] {
        return std::any_of(Show().listOfAllJuri.begin(), Show().listOfAllJuri.end(),
                           [](const auto& member) { return Scored(*member); });
    };
    ASSERT_TRUE(RunUntil(anyScored, 30.0f));
    // frames() is a count, so subtracting 1 gives the index of the latest frame, the one in which
    // the first board was seen up.
    const size_t raised = sound.frames() - 1;
    EXPECT_EQ(hl::test::SoundFrames::Sounding(SfxCue::JuryBoard), !muted);
    // A few more frames give the recording time to contain the start of the sound, or to show that
    // it stays silent.
    Frames(3);
    if (muted) EXPECT_TRUE(sound.Silent());
    else EXPECT_TRUE(sound.SoundStartsWithinAFrameOf(raised));
}

// Runs the test with false and then true, named On and Muted after what the player would hear.
INSTANTIATE_TEST_SUITE_P(Sound, JurySoundTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Muted" : "On"); });

}  // namespace
