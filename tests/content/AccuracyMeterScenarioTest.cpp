/*
 * Plays a short run into the dressing room and checks the accuracy meters there, through JSON
 * snapshots and through drawn pixels. The shared stage loads a small track, waits for the room,
 * then sets each model's clothes and targets by hand so that the percentages are known beforehand.
 * One suite presses the reward button under three ad modes and compares the snapshots from before
 * and after; the other samples colours along the bars. Models can be dressed only once the room is
 * entered, and a short wait follows before the meters are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Snapshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/AdMediation.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TouchHandler.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/RunStage.h"

using hl::World;
using hl::test::SmallTrack;
using Json = nlohmann::json;
using C = ClothesCategory;

namespace {

struct AdsCase {
    const char* ads;  // the house network's mode, as --ads sets it
    bool watched;     // the video runs to its end
};

// A short run hires a model at every gate into the dressing room, where each case
// dresses them and gives them targets.
class MeterRoomStage : public hl::test::RunStage {
protected:
    void SetUp() override {
        RunStage::SetUp();
        // Openings are counted, not rewards, so a video that is skipped still counts.
        opened_ = hl::AdMediation::Get().network().onRewardedVideoOpened.Subscribe([this] { ++videos; });
    }
    void TearDown() override {
        // The callback holds a pointer to this fixture, so it has to be removed before the fixture
        // is gone.
        hl::AdMediation::Get().network().onRewardedVideoOpened.Remove(opened_);
        RunStage::TearDown();
    }

    // `models` has to match the gates on the track, as each gate hires one. The ad mode, level and
    // money are set before the track is loaded.
    void EnterRoom(const char* ads, const SmallTrack& track, size_t models) {
        hl::LaunchOptions::SetAdsMode(ads);
        GameManager::SessionStarted = true;
        GameManager::SetLevel(1);
        GameManager::SetStartingMoney(100);
        Load(track);
        TapToStart();
        // An active scene is not enough: the touch handler must exist as well. The wait gives up
        // after 20 seconds.
        ASSERT_TRUE(RunUntil([] { return World::Get().activeScene() == scenes::kDressing && TouchHandler::instance; },
                             20.0f));
        Seconds(1.0f);  // the room's view has taken over
        ASSERT_EQ(Room().listOfAllActiveModels.size(), models);
    }
    struct Piece {
        C category;
        int id;
    };
    Part2Controller& Room() const { return *Part2Controller::instance; }
    AnotherModel& Slot(int i) const { return *Room().listOfAllActiveModels[static_cast<size_t>(i)]; }
    // Leaves slot `i` in exactly the `worn` pieces as far as the target categories go. An id is
    // the garment's index in its category's list and must exist there.
    void Dress(int i, const std::vector<Piece>& worn, const std::vector<Piece>& targets) {
        AnotherModel& m = Slot(i);
        // Whatever the run left her wearing would otherwise count towards the targets.
        for (C c : AccuracyRateControl::kTargetCategories)
            for (const hl::Ref<Clothes>& g : m.forClothes.List(c)) g->gameObject().SetActive(false);
        for (const Piece& p : worn) m.forClothes.List(p.category)[static_cast<size_t>(p.id)]->gameObject().SetActive(true);
        AccuracyRateControl& meter = *m.accuracyRateControl;
        meter.ClearTargets();
        for (const Piece& p : targets) meter.AddTarget(p.category, p.id);
        // Comes last, when both the clothes and the targets are in place.
        meter.SetValue(0.2f);
    }
    static Json Snap() { return hl::app::Snapshot::Build(); }
    static const Json& Meter(const Json& snap, int slot) { return snap["dressing"]["models"][static_cast<size_t>(slot)]; }
    // Gives the whole list of worn ids, so a garment left on beside the right one fails a
    // comparison too.
    static std::vector<int> Worn(const Json& snap, int slot, C c) {
        return Meter(snap, slot)["worn"][std::string(CategoryKey(c))].get<std::vector<int>>();
    }

    int videos = 0;

private:
    hl::Event::Token opened_ = 0;
};

// Two models, each wearing what the other targets; the reward button is pressed through
// input-script lines aimed with the snapshot's point.
class AccuracyMeterScenarioTest : public MeterRoomStage, public ::testing::WithParamInterface<AdsCase> {
protected:
    // Hides the base's function of the same name, hence the qualified call. Each model starts with
    // only her shoes right, one target of three, which reads %33. Her bottom and top are the ones
    // the other model wants, so exchanging those two pieces fills both meters.
    void EnterRoom() {
        MeterRoomStage::EnterRoom(GetParam().ads, SmallTrack(10, 16).Gate(5, {0}).Gate(10, {0}), 2);
        Dress(0, {{C::Bottom, 0}, {C::Top, 0}, {C::Shoes, 0}}, {{C::Bottom, 1}, {C::Top, 3}, {C::Shoes, 0}});
        Dress(1, {{C::Bottom, 1}, {C::Top, 3}, {C::Shoes, 2}}, {{C::Bottom, 0}, {C::Top, 0}, {C::Shoes, 2}});
        Seconds(0.3f);
    }
};

TEST_P(AccuracyMeterScenarioTest, TwoQuickTapsOnTheRewardButtonStartOneVideo) {
    EnterRoom();
    const Json before = Snap();
    for (int slot : {0, 1}) {
        EXPECT_EQ(Meter(before, slot)["text"], "%33");
        EXPECT_EQ(Meter(before, slot)["meterShown"], true);
        ASSERT_EQ(Meter(before, slot)["rewardShown"], true);
    }
    // Read before the first tap, so the second lands where the button stood even if the first has
    // hidden it.
    const Json at = Json::array({Meter(before, 0)["rewardPoint"]["x"], Meter(before, 0)["rewardPoint"]["y"]});
    // Drops what the run itself set off, so the counts below come from the presses alone.
    haptics.Clear();
    // The first tap by the button's name, the second at the snapshot's point.
    PlayScript({{{"t", 0.1}, {"click", Meter(before, 0)["rewardButton"]}},
                {{"t", 0.25}, {"down", at}},
                {{"t", 0.3}, {"up", true}}},
               8.0);
    const Json after = Snap();
    // The std::string on the right makes this a comparison of text, not of pointers. The second
    // tap, 0.15 seconds after the first, must not add a video.
    EXPECT_EQ(videos, GetParam().ads == std::string("none") ? 0 : 1);
    EXPECT_EQ(Events(AccuracyRateControl::kRewardPlacement), GetParam().watched ? 1 : 0);
    if (GetParam().watched) {
        EXPECT_EQ(Worn(after, 0, C::Bottom), std::vector<int>{1});
        EXPECT_EQ(Worn(after, 0, C::Top), std::vector<int>{3});
        EXPECT_EQ(Worn(after, 1, C::Bottom), std::vector<int>{0});
        EXPECT_EQ(Worn(after, 1, C::Top), std::vector<int>{0});
        for (int slot : {0, 1}) {
            EXPECT_EQ(Meter(after, slot)["text"], "%100");
            EXPECT_EQ(Meter(after, slot)["fill"], 1.0);
            EXPECT_EQ(Meter(after, slot)["rewardShown"], false);
            EXPECT_EQ(Meter(after, slot)["isTickShow"], false);
        }
        EXPECT_EQ(haptics.Count(hl::HapticKind::Success), 2) << "each full meter flashes once";
    } else {
        // Compared with the snapshot from before the taps, so no piece may have changed hands
        // without a finished video.
        for (C c : {C::Bottom, C::Top, C::Shoes})
            for (int slot : {0, 1}) EXPECT_EQ(Worn(after, slot, c), Worn(before, slot, c));
        EXPECT_EQ(Meter(after, 0)["text"], "%33");
        EXPECT_EQ(Meter(after, 0)["rewardShown"], true);
        EXPECT_EQ(Meter(after, 0)["isFull"], false) << "the button takes a press again";
        EXPECT_EQ(haptics.Count(hl::HapticKind::Success), 0);
    }
}

// The skip and none cases both leave the clothes alone; they differ in the video count, since skip
// opens one and none does not. The mode also ends the test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ads, AccuracyMeterScenarioTest,
                         ::testing::Values(AdsCase{"fill", true}, AdsCase{"skip", false}, AdsCase{"none", false}),
                         [](const auto& info) { return std::string(info.param.ads); });

}  // namespace

namespace {

// The room as the game builds it, three models with meters at %0, %50 and %100, drawn
// offscreen at the window's default size.
class AccuracyMeterRoomShotTest : public MeterRoomStage {
protected:
    void SetUp() override {
        MeterRoomStage::SetUp();
        ASSERT_NE(hl::test::SharedOffscreenSurface(), nullptr) << hl::test::OffscreenSurfaceError();
        hl::test::SharedOffscreenSurface()->Resize(540, 960);
    }
    void Render() {
        hl::test::SharedOffscreenSurface()->Render();
        pixels_ = hl::test::SharedOffscreenSurface()->ReadPixels();
    }
    // The pixels are rows of 540 with four bytes each, so the size set in SetUp and this width
    // must change together. The point (10, 2) begins at byte (2 * 540 + 10) * 4 = 4360. `p` must
    // lie inside the picture.
    glm::ivec4 Pixel(glm::vec2 p) const {
        const size_t i = (static_cast<size_t>(p.y) * 540 + static_cast<size_t>(p.x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    // Screen pixel of the bar's trough, `along` 0..1 from its left end.
    static glm::vec2 AlongBar(const AnotherModel& model, float along) {
        // The point is taken at mid height in the rectangle's own space and carried through the
        // world to the screen, so it follows the bar wherever the model stands.
        const hl::RectTransform& bar = *model.accuracyRateControl->filledImage->gameObject().GetComponent<hl::RectTransform>();
        const hl::UiRect r = bar.rect();
        const glm::vec3 world = bar.transform().TransformPoint({r.min.x + r.size().x * along, r.center().y, 0.0f});
        return glm::vec2(hl::Camera::main()->WorldToScreenPoint(world));
    }

    std::vector<uint8_t> pixels_;
};

TEST_F(AccuracyMeterRoomShotTest, EachMeterShowsItsFillInTheBarsGradient) {
    EnterRoom("fill", SmallTrack(10, 20).Gate(5, {0}).Gate(10, {0}).Gate(15, {0}), 3);
    // Each model has two targets: the first meets neither, the second only her bottom, the third
    // both.
    Dress(0, {{C::Bottom, 0}}, {{C::Bottom, 1}, {C::Top, 1}});
    Dress(1, {{C::Bottom, 2}, {C::Top, 2}}, {{C::Bottom, 2}, {C::Top, 1}});
    Dress(2, {{C::Bottom, 3}, {C::Top, 3}}, {{C::Bottom, 3}, {C::Top, 3}});
    Seconds(0.3f);
    ASSERT_EQ(Meter(Snap(), 1)["text"], "%50");
    Render();
    // The bounds tell hues apart without fixing exact colours: (230, 150, 40) is amber, and not
    // green because its green does not exceed its red.
    const auto dark = [](const glm::ivec4& p) { return p.r < 60 && p.g < 60 && p.b < 70; };
    const auto green = [](const glm::ivec4& p) { return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 60; };
    const auto amber = [](const glm::ivec4& p) { return p.r > 180 && p.g > 100 && p.g < p.r && p.b < 90; };
    for (float along : {0.15f, 0.5f, 0.85f}) {
        SCOPED_TRACE(along);
        const glm::vec2 empty = AlongBar(Slot(0), along), full = AlongBar(Slot(2), along);
        // Pixel reads by index, so the points are first held to the picture's width.
        ASSERT_GT(empty.x, 0.0f);
        ASSERT_LT(full.x, 540.0f);
        EXPECT_TRUE(dark(Pixel(empty)));
        EXPECT_TRUE(green(Pixel(full)));
    }
    // A half-full bar ends at 0.5, so 0.2 lies in the fill and 0.8 in the empty trough.
    EXPECT_TRUE(amber(Pixel(AlongBar(Slot(1), 0.2f))));
    EXPECT_TRUE(dark(Pixel(AlongBar(Slot(1), 0.8f))));
    // Readable: the bar is drawn at least 30 pixels long at this size.
    EXPECT_GT(AlongBar(Slot(0), 1.0f).x - AlongBar(Slot(0), 0.0f).x, 30.0f);
}

}  // namespace
