#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/dressing/TouchHandler.h"
#include "tests/support/DressingStage.h"

using hl::World;
using hl::test::SmallTrack;
using Json = nlohmann::json;
using C = ClothesCategory;

namespace {

// A garment worn for a scenario: category, id and colourway (every slot).
struct Piece {
    C category;
    int id;
    int variant = 0;
};

// Plays a short run that hires two models into the dressing room, then drives the room
// through input-script lines aimed with the snapshot's points and reads the snapshot.
class GarmentDragScenarioTest : public hl::test::DressingStage {
protected:
    void EnterRoom(int level = 1, std::vector<std::pair<std::string, std::string>> remote = {}) {
        for (auto& [key, value] : remote) hl::LaunchOptions::SetRemoteOverride(key, value);
        GameManager::SessionStarted = true;
        GameManager::SetLevel(level);
        GameManager::SetStartingMoney(100);
        Load(SmallTrack(10, 16).Gate(5, {0}).Gate(10, {0}));
        TapToStart();
        ASSERT_TRUE(RunUntil([] { return World::Get().activeScene() == scenes::kDressing && TouchHandler::instance; },
                             20.0f));
        Seconds(1.0f);  // the room's view has taken over
        ASSERT_EQ(Room().listOfAllActiveModels.size(), 2u);
    }

    // Dresses slot `i` in exactly `pieces`, as the room would show them.
    void Dress(int i, const std::vector<Piece>& pieces) {
        AnotherModel& m = Slot(i);
        for (C c : {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Top})
            for (const hl::Ref<Clothes>& g : m.forClothes.List(c)) g->gameObject().SetActive(false);
        for (const Piece& p : pieces) {
            Clothes& g = *m.forClothes.List(p.category)[static_cast<size_t>(p.id)];
            g.gameObject().SetActive(true);
            if (RandomMaterialControl* colours = g.randomMaterialControl.get()) {
                colours->materialIds->assign(colours->materialControls.size(), p.variant);
                colours->SetOriginalMat();
            }
        }
        TouchHandler::instance->UnderWearControlBottom(&m);
        TouchHandler::instance->UnderWearControlTop(&m);
        Frames(1);
    }

    // Where a press picks slot `slot`'s worn garment `id` of `category`.
    static Json GarmentAt(const Json& snap, int slot, C category, int id) {
        for (const Json& g : snap["dressing"]["garmentsOnScreen"])
            if (g["slot"] == slot && g["category"] == std::string(CategoryKey(category)) && g["id"] == id) {
                EXPECT_TRUE(g["hit"].get<bool>()) << g.dump();
                return PointOf(g);
            }
        ADD_FAILURE() << "no garment " << id << " of " << CategoryKey(category) << " on slot " << slot;
        return Json::array({0, 0});
    }
    static Json DropAt(const Json& snap, const std::string& name) {
        for (const Json& d : snap["dressing"]["dropPoints"])
            if (d["name"] == name) return PointOf(d);
        ADD_FAILURE() << "no drop point " << name;
        return Json::array({0, 0});
    }
    static Json SlotDrop(const Json& snap, int slot) { return DropAt(snap, "Slot " + std::to_string(slot)); }

    static void Append(std::vector<Json>& lines, const std::vector<Json>& more) { lines.insert(lines.end(), more.begin(), more.end()); }

    static std::vector<int> Worn(const Json& snap, int slot, C category) {
        return snap["dressing"]["models"][static_cast<size_t>(slot)]["worn"][std::string(CategoryKey(category))].get<std::vector<int>>();
    }
    static bool Underwear(const Json& snap, int slot, const char* piece) {
        return snap["garmentInput"]["underwear"][static_cast<size_t>(slot)][piece].get<bool>();
    }
    // Lower underwear exactly where no bottom is worn, upper exactly where no top is.
    static void ExpectUnderwearFollowsOutfit(const Json& snap, int slot) {
        EXPECT_EQ(Underwear(snap, slot, "lower"), Worn(snap, slot, C::Bottom).empty()) << "slot " << slot;
        EXPECT_EQ(Underwear(snap, slot, "upper"), Worn(snap, slot, C::Top).empty()) << "slot " << slot;
    }
    std::vector<int32_t> Colours(int slot, C category, int id) const {
        return *Slot(slot).forClothes.List(category)[static_cast<size_t>(id)]->randomMaterialControl->materialIds;
    }
    int Impressions(const char* unit) const {
        int n = 0;
        for (const auto& e : hl::AnalyticsLog::Events())
            n += e["event"] == "ad_impression" && e["params"].value("ad_unit_name", "") == unit;
        return n;
    }
};

TEST_F(GarmentDragScenarioTest, TwoModelsExchangeTopsWithTheirColours) {
    EnterRoom();
    Dress(0, {{C::Bottom, 0}, {C::Top, 0, 1}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 3, 3}});
    const Json before = Snap();
    PlayScript(DragLines(GarmentAt(before, 0, C::Top, 0), SlotDrop(before, 1), 0.1), 0.8);
    const Json after = Snap();
    EXPECT_EQ(Worn(after, 0, C::Top), std::vector<int>{3});
    EXPECT_EQ(Worn(after, 1, C::Top), std::vector<int>{0});
    EXPECT_EQ(Colours(0, C::Top, 3), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(Colours(1, C::Top, 0), (std::vector<int32_t>{1, 1}));
    for (int slot : {0, 1}) ExpectUnderwearFollowsOutfit(after, slot);
    EXPECT_EQ(after["garmentInput"]["garmentInHand"], false);
}

// With the mode off the bin takes a garment for good; a bottom dropped on the model left
// without one then changes owner.
TEST_F(GarmentDragScenarioTest, ABinDropThenABottomOntoTheModelWithoutOne) {
    EnterRoom(1, {{"accuracy_rate_mode_active", "false"}});
    Dress(0, {{C::Bottom, 2, 1}, {C::Top, 0}});
    Dress(1, {{C::Bottom, 8}, {C::Top, 1}});
    const Json start = Snap();
    EXPECT_EQ(start["garmentInput"]["bin"]["shown"], true);
    std::vector<Json> lines = DragLines(GarmentAt(start, 1, C::Bottom, 8), DropAt(start, "bin"), 0.1);
    PlayScript(lines, 0.4 + 0.25);
    const Json binned = Snap();
    EXPECT_TRUE(Worn(binned, 1, C::Bottom).empty());
    EXPECT_TRUE(Underwear(binned, 1, "lower"));
    EXPECT_NEAR(binned["garmentInput"]["bin"]["scale"].get<float>(), 1.1f, 0.03f);  // the pulse, a quarter second in
    EXPECT_EQ(haptics.Count(hl::HapticKind::Success), 1);

    PlayScript(DragLines(GarmentAt(binned, 0, C::Bottom, 2), SlotDrop(binned, 1), 1.0), 1.6);
    const Json after = Snap();
    EXPECT_TRUE(Worn(after, 0, C::Bottom).empty());
    EXPECT_EQ(Worn(after, 1, C::Bottom), std::vector<int>{2});
    EXPECT_EQ(Colours(1, C::Bottom, 2), (std::vector<int32_t>{1, 1}));
    for (int slot : {0, 1}) ExpectUnderwearFollowsOutfit(after, slot);
    EXPECT_EQ(after["garmentInput"]["bin"]["scale"], 1.0f);
    EXPECT_EQ(after["garmentInput"]["bin"]["color"], Json::array({1.0, 1.0, 1.0, 1.0}));
}

struct AccessoryScenario {
    const char* name;
    int dropped;      // the accessory slot 0 wears and drops on slot 1
    int targetWears;  // slot 1's one accessory
    std::vector<int> sourceAfter, targetAfter;
};

void PrintTo(const AccessoryScenario& k, std::ostream* os) { *os << k.name; }

class AccessoryDragScenarioTest : public GarmentDragScenarioTest, public ::testing::WithParamInterface<AccessoryScenario> {};

// Catalogue: 0 "hat 1", 1 "glasses 1", 2 "bag 1", 5 "headband 1", 6 "hat 2".
TEST_P(AccessoryDragScenarioTest, AccessoriesExchangeByKind) {
    const AccessoryScenario& k = GetParam();
    EnterRoom();
    Dress(0, {{C::Bottom, 0}, {C::Top, 0}, {C::Accessories, k.dropped}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 1}, {C::Accessories, k.targetWears}});
    const Json before = Snap();
    PlayScript(DragLines(GarmentAt(before, 0, C::Accessories, k.dropped), SlotDrop(before, 1), 0.1), 0.8);
    const Json after = Snap();
    EXPECT_EQ(Worn(after, 0, C::Accessories), k.sourceAfter);
    EXPECT_EQ(Worn(after, 1, C::Accessories), k.targetAfter);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AccessoryDragScenarioTest,
                         ::testing::Values(AccessoryScenario{"SameKindExchange", 0, 6, {6}, {0}},
                                           AccessoryScenario{"OtherKindIsAdded", 2, 1, {}, {1, 2}},
                                           AccessoryScenario{"HatReplacesHeadband", 0, 5, {5}, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarmentDragScenarioTest, ADropOnItsOwnModelFliesBackInPointOneTwoSeconds) {
    EnterRoom();
    Dress(0, {{C::Bottom, 0}, {C::Top, 5, 2}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 1}});
    const Json before = Snap();
    const Json at = GarmentAt(before, 0, C::Top, 5);
    const Json nearby = Json::array({at[0].get<double>() + 20.0, at[1].get<double>() + 30.0});
    PlayScript(DragLines(at, nearby, 0.1), 0.5);  // released at 0.45 s, a twentieth of a second ago
    const Json flying = Snap();
    EXPECT_TRUE(Worn(flying, 0, C::Top).empty());
    EXPECT_EQ(flying["garmentInput"]["garmentInHand"], true);
    EXPECT_EQ(flying["garmentInput"]["notDown"], true);
    PlayScript({}, 0.12);
    const Json back = Snap();
    EXPECT_EQ(Worn(back, 0, C::Top), std::vector<int>{5});
    EXPECT_EQ(Colours(0, C::Top, 5), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(Worn(back, 1, C::Top), std::vector<int>{1});
    EXPECT_EQ(back["garmentInput"]["garmentInHand"], false);
    ExpectUnderwearFollowsOutfit(back, 0);
}

struct InterstitialCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> remote;
    bool swap;   // the drop lands on the other model (else on her own)
    bool shows;  // the facade lets an interstitial play
};

void PrintTo(const InterstitialCase& k, std::ostream* os) { *os << k.name; }

class SwapInterstitialTest : public GarmentDragScenarioTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Each swap asks the ad facade; whether an interstitial plays is its pacing and level rule.
TEST_P(SwapInterstitialTest, EachSwapAsksTheFacadeForAnInterstitial) {
    const InterstitialCase& k = GetParam();
    EnterRoom(1, k.remote);
    ASSERT_TRUE(RunUntil([] { return !hl::HouseAdNetwork::Get().showing(); }, 5.0f));  // the run's end may have shown one
    PlayScript({}, 1.5);
    Dress(0, {{C::Bottom, 0}, {C::Top, 0}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 1}});
    const int before = Impressions("interstitial");
    const Json snap = Snap();
    PlayScript(DragLines(GarmentAt(snap, 0, C::Top, 0), k.swap ? SlotDrop(snap, 1) : GarmentAt(snap, 0, C::Top, 0), 0.1), 0.6);
    const Json after = Snap();
    EXPECT_EQ(Worn(after, 1, C::Top), std::vector<int>{k.swap ? 0 : 1});
    EXPECT_EQ(Impressions("interstitial") - before, k.shows ? 1 : 0);
    EXPECT_EQ(after["timeScale"], k.shows ? 0.0 : 1.0);  // an interstitial holds the game while it is open
}

INSTANTIATE_TEST_SUITE_P(
    Facade, SwapInterstitialTest,
    ::testing::Values(InterstitialCase{"SwapOnAnAdLevel", {{"first_inter_level", "0"}, {"interstitial_freq", "1"}}, true, true},
                      InterstitialCase{"SwapBelowTheFirstAdLevel", {{"first_inter_level", "5"}, {"interstitial_freq", "1"}}, true, false},
                      InterstitialCase{"SwapTooSoonAfterTheLastAd", {{"first_inter_level", "0"}, {"interstitial_freq", "600"}}, true, false},
                      InterstitialCase{"ReturnAsksNothing", {{"first_inter_level", "0"}, {"interstitial_freq", "1"}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// On the first level the tutorial holds presses back for 2.55 s; the first press still
// opens the done button, and the shuffle button never comes in.
TEST_F(GarmentDragScenarioTest, OnTheFirstLevelTheTutorialBlocksPressesButTheFirstOneOpensTheDoneButton) {
    EnterRoom(0);
    Dress(0, {{C::Bottom, 0}, {C::Top, 0}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 1}});
    const double opened = hl::Time::unscaledTimeAsDouble();
    const Json start = Snap();
    EXPECT_EQ(start["garmentInput"]["notDown"], true);
    PlayScript(DragLines(GarmentAt(start, 0, C::Top, 0), SlotDrop(start, 1), 0.0), 0.5);  // the room is 1.5 s open
    const Json blocked = Snap();
    EXPECT_EQ(Worn(blocked, 1, C::Top), std::vector<int>{1});
    EXPECT_EQ(blocked["garmentInput"]["firstTouch"], true);
    PlayScript({}, 2.3);  // done button: 1 s wait, then a 1 s slide
    const Json later = Snap();
    EXPECT_NEAR(later["dressing"]["doneBtn"]["anchoredX"].get<float>(), Part2Controller::kDoneButtonX, 0.01f);
    EXPECT_EQ(later["dressing"]["doneBtn"]["shown"], true);
    EXPECT_EQ(later["dressing"]["shuffleBtn"]["shown"], false);
    EXPECT_EQ(later["garmentInput"]["notDown"], false);
    EXPECT_GT(hl::Time::unscaledTimeAsDouble() - opened + 1.0, 2.55);
    PlayScript(DragLines(GarmentAt(later, 0, C::Top, 0), SlotDrop(later, 1), 0.0), 0.6);
    EXPECT_EQ(Worn(Snap(), 1, C::Top), std::vector<int>{0});
}

// The done press while a released garment is still flying back: it is put back first,
// the outfits handed over include it, and garment input stops.
TEST_F(GarmentDragScenarioTest, DoneWhileAGarmentFliesBackRecordsItOnItsOwner) {
    EnterRoom();
    Dress(0, {{C::Bottom, 0}, {C::Top, 0}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 1}});
    Json snap = Snap();
    const Json away = Json::array({20.0, 20.0});  // the ceiling's corner: nothing to drop on
    PlayScript(DragLines(GarmentAt(snap, 1, C::Bottom, 1), away, 0.1), 2.5);  // the done button is in by now
    snap = Snap();
    ASSERT_EQ(snap["dressing"]["doneBtn"]["shown"], true);
    std::vector<Json> lines = DragLines(GarmentAt(snap, 0, C::Top, 0), away, 0.1);
    lines.push_back({{"t", 0.45 + 0.02}, {"click", "doneBtn"}});
    PlayScript(lines, 0.6);
    const Json done = Snap();
    EXPECT_EQ(done["dressing"]["handedOver"], true);
    EXPECT_EQ(done["garmentInput"]["inputStopped"], true);
    EXPECT_EQ(done["garmentInput"]["garmentInHand"], false);
    const Json& handed = done["registry"]["models"];
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0]["forClothesId"]["TopIds"], Json::array({0}));
    EXPECT_EQ(handed[1]["forClothesId"]["bottomIds"], Json::array({1}));
}

// What lies over the garment a press starts on.
enum class Cover { DoneButton, ShuffleButton, RewardButton, AdOnScreen };

struct CoverCase {
    const char* name;
    Cover cover;
    const char* ads;  // the house network's mode: "none" keeps a reward press from opening a video
};

void PrintTo(const CoverCase& k, std::ostream* os) { *os << k.name; }

// A press that starts on a control (or while an ad is up) belongs to it: the garment
// behind is not picked, and dragging on to the other model swaps nothing.
class PressOverUiTest : public GarmentDragScenarioTest, public ::testing::WithParamInterface<CoverCase> {
protected:
    static glm::vec2 InputPoint(const Json& scriptPoint) {
        return {scriptPoint[0].get<float>(), static_cast<float>(hl::Screen::height()) - scriptPoint[1].get<float>()};
    }
    // Slides screen control `name` so that its centre lies on `at`.
    static void MoveControlOnto(const std::string& name, const Json& at) {
        hl::GameObject* control = World::Get().Find(name);
        ASSERT_NE(control, nullptr) << name;
        auto& rect = *control->GetComponent<hl::RectTransform>();
        const glm::vec2 shift = InputPoint(at) - *hl::UiEventSystem::ScreenCenter(*control);
        const glm::mat4 toParent = glm::inverse(control->transform().parent()->localToWorldMatrix());
        rect.SetAnchoredPosition(rect.anchoredPosition() + glm::vec2(toParent * glm::vec4(shift, 0.0f, 0.0f)));
        ASSERT_NE(hl::UiEventSystem::ButtonAt(InputPoint(at)), nullptr) << name << " is not over the garment";
    }
    // Moves slot `slot`'s meter so that its reward button, shown below full, lies on `at`.
    void MoveRewardButtonOnto(int slot, const Json& at) {
        AccuracyRateControl& meter = *Slot(slot).accuracyRateControl;
        meter.ClearTargets();
        meter.AddTarget(C::Bottom, 5);  // nobody wears it: the meter stays below full
        meter.SetValue(0.2f);
        Seconds(0.3f);
        hl::Transform& button = meter.rewardedImage->transform();
        ASSERT_TRUE(button.gameObject().activeInHierarchy());
        const hl::Camera& camera = *hl::Camera::main();
        const float depth = camera.WorldToScreenPoint(button.position()).z;
        const glm::vec3 onto = camera.ScreenToWorldPoint({InputPoint(at), depth});
        hl::Transform& canvas = Slot(slot).accuracyRateCanvas->transform();
        canvas.SetPosition(canvas.position() + onto - button.position());
        const Json placed = Snap()["dressing"]["models"][static_cast<size_t>(slot)]["rewardPoint"];
        ASSERT_NEAR(placed["x"].get<float>(), at[0].get<float>(), 1.0f);
        ASSERT_NEAR(placed["y"].get<float>(), at[1].get<float>(), 1.0f);
    }
};

TEST_P(PressOverUiTest, PicksNoGarmentAndSwapsNothing) {
    const CoverCase& k = GetParam();
    hl::LaunchOptions::SetAdsMode(k.ads);
    EnterRoom();
    Dress(0, {{C::Bottom, 0}, {C::Top, 0}});
    Dress(1, {{C::Bottom, 1}, {C::Top, 1}});
    PlayScript({{{"t", 0.1}, {"down", {20, 20}}}, {{"t", 0.15}, {"up", true}}}, 2.5);  // brings the buttons in
    const Json before = Snap();
    ASSERT_EQ(before["dressing"]["doneBtn"]["shown"], true);
    const Json at = GarmentAt(before, 0, C::Top, 0);
    switch (k.cover) {
        case Cover::DoneButton: ASSERT_NO_FATAL_FAILURE(MoveControlOnto(controls::kDoneBtn, at)); break;
        case Cover::ShuffleButton: ASSERT_NO_FATAL_FAILURE(MoveControlOnto(controls::kShuffleBtn, at)); break;
        case Cover::RewardButton: ASSERT_NO_FATAL_FAILURE(MoveRewardButtonOnto(1, at)); break;
        case Cover::AdOnScreen: ASSERT_TRUE(hl::HouseAdNetwork::Get().Show(hl::AdFormat::Interstitial)); break;
    }
    if (k.cover != Cover::AdOnScreen) {
        EXPECT_FALSE(TouchHandler::ControlAt(InputPoint(GarmentAt(Snap(), 0, C::Top, 0))))
            << "the snapshot aims at a part of the garment clear of the control";
    }
    haptics.Clear();
    PlayScript({{{"t", 0.05}, {"down", at}}}, 0.2);
    const Json pressed = Snap();
    EXPECT_EQ(pressed["garmentInput"]["garmentInHand"], false);
    EXPECT_EQ(Worn(pressed, 0, C::Top), std::vector<int>{0}) << "the garment stays on";
    EXPECT_EQ(haptics.Count(hl::HapticKind::Selection), 0);

    std::vector<Json> rest = DragLines(at, SlotDrop(before, 1), 0.0);
    rest.erase(rest.begin());  // the press is already down
    PlayScript(rest, 0.6);
    const Json after = Snap();
    EXPECT_EQ(Worn(after, 0, C::Top), std::vector<int>{0});
    EXPECT_EQ(Worn(after, 1, C::Top), std::vector<int>{1});
    EXPECT_EQ(after["garmentInput"]["garmentInHand"], false);
    EXPECT_EQ(after["dressing"]["handedOver"], false) << "released off the control: no click";
}

INSTANTIATE_TEST_SUITE_P(Controls, PressOverUiTest,
                         ::testing::Values(CoverCase{"DoneButton", Cover::DoneButton, "fill"},
                                           CoverCase{"ShuffleButton", Cover::ShuffleButton, "fill"},
                                           CoverCase{"RewardButton", Cover::RewardButton, "none"},
                                           CoverCase{"AdOnScreen", Cover::AdOnScreen, "fill"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
