#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Snapshot.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Rounding.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "game/core/Clothes.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/dressing/TouchHandler.h"
#include "game/services/AdsManager.h"
#include "tests/support/RunStage.h"

using hl::World;
using hl::test::SmallTrack;
using Json = nlohmann::json;
using C = ClothesCategory;

namespace {

constexpr int64_t kClockStart = 639'000'000'000'000'000;  // some day in 2025, in ticks
constexpr C kDraggable[] = {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Top};
// Past the meters' 0.2 s and the 0.5 s after which a garment first shown takes its posed touch shape.
constexpr float kSettleSeconds = 0.6f;

// One worn garment as it travels between models: its category, design and colourway.
using Garment = std::tuple<int, std::string, std::vector<int32_t>>;
using Wardrobe = std::multiset<Garment>;

C CategoryOf(const std::string& key) {
    for (C c : kDraggable)
        if (CategoryKey(c) == key) return c;
    ADD_FAILURE() << "no category " << key;
    return C::Accessories;
}

// Models hired on a short run into the real dressing room (from the third level on, past the
// review card and with the shuffle button), driven by presses at the snapshot's points.
class DressingRoomTest : public hl::test::RunStage {
protected:
    void SetUp() override {
        RunStage::SetUp();
        hl::LocalClock::SetSource([] {
            return kClockStart + static_cast<int64_t>(hl::Time::unscaledTimeAsDouble() * hl::LocalClock::kTicksPerSecond);
        });
    }

    void EnterRoom(int hired, bool accuracyRateMode) {
        if (!accuracyRateMode) hl::LaunchOptions::SetRemoteOverride("accuracy_rate_mode_active", "false");
        GameManager::SessionStarted = true;
        GameManager::SetLevel(2);
        GameManager::SetStartingMoney(100);
        SmallTrack track(10, 5.0f * static_cast<float>(hired + 1) + 1.0f);
        for (int i = 1; i <= hired; ++i) track.Gate(5.0f * static_cast<float>(i), {0});
        Load(track);
        TapToStart();
        ASSERT_TRUE(RunUntil([] { return World::Get().activeScene() == scenes::kDressing && TouchHandler::instance; }, 30.0f));
        Settle();  // the room has opened and the interstitial asked for at the end of the run has closed
        ASSERT_EQ(Room().listOfAllActiveModels.size(), static_cast<size_t>(hired));
    }

    static Part2Controller& Room() { return *Part2Controller::instance; }
    static AnotherModel& Slot(size_t i) { return *Room().listOfAllActiveModels[i]; }
    static Json Snap() { return hl::app::Snapshot::Build(); }
    static Json PointOf(const Json& entry) { return Json::array({entry["x"], entry["y"]}); }
    static bool OnScreen(const Json& entry) { return entry.is_object() && entry["x"].is_number() && entry["y"].is_number(); }
    static const Clothes* Listed(const Json& garment) {
        return Slot(garment["slot"].get<size_t>()).forClothes.List(CategoryOf(garment["category"]))[garment["id"].get<size_t>()].get();
    }
    static const Clothes* Held() { return TouchHandler::instance->activeClothesFirst.get(); }

    // A drag from `from` to `to`: press, a few moves, release. The garment the press picked, if any.
    const Clothes* Drag(const Json& from, const Json& to) {
        PlayScript({{{"t", 0.0}, {"down", from}}}, 0.02);
        const Clothes* picked = Held();
        std::vector<Json> lines;
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const double f = static_cast<double>(i) / kSteps;
            lines.push_back({{"t", 0.05 * i},
                             {"move", Json::array({from[0].get<double>() + (to[0].get<double>() - from[0].get<double>()) * f,
                                                   from[1].get<double>() + (to[1].get<double>() - from[1].get<double>()) * f})}});
        }
        lines.push_back({{"t", 0.05 * (kSteps + 1)}, {"up", true}});
        PlayScript(lines, 0.05 * (kSteps + 2));
        return picked;
    }
    void Tap(const Json& at) { PlayScript({{{"t", 0.0}, {"down", at}}, {{"t", 0.05}, {"up", true}}}, 0.1); }

    // Until no garment is in hand or flying, no video plays, and the room's timed steps have run.
    void Settle() {
        ASSERT_TRUE(RunUntil(
            [] {
                return !TouchHandler::instance->IsGarmentHeldOrReturning() && !AdsManager::adOnScreen() &&
                       !AdsManager::rewardedPending();
            },
            60.0f));
        Seconds(kSettleSeconds);
    }

    // What each model wears, by slot.
    static std::vector<Wardrobe> Outfits() {
        std::vector<Wardrobe> outfits(Room().listOfAllActiveModels.size());
        for (size_t m = 0; m < outfits.size(); ++m)
            for (C c : kDraggable)
                for (const hl::Ref<Clothes>& g : Slot(m).forClothes.List(c))
                    if (g->isActive) outfits[m].insert(Travelling(*g, c));
        return outfits;
    }
    static Garment Travelling(const Clothes& g, C c) {
        const auto ids = RandomMaterialControl::IdsOf(&g);
        return {static_cast<int>(c), g.gameObject().name, ids ? *ids : std::vector<int32_t>{}};
    }
    static Wardrobe All(const std::vector<Wardrobe>& outfits) {
        Wardrobe all;
        for (const Wardrobe& w : outfits) all.insert(w.begin(), w.end());
        return all;
    }
    static std::string Describe(const std::vector<Wardrobe>& outfits) {
        std::string out;
        for (size_t m = 0; m < outfits.size(); ++m) {
            out += "\n  slot " + std::to_string(m) + ":";
            for (const auto& [c, name, ids] : outfits[m]) {
                out += " " + name + "(";
                for (int32_t id : ids) out += std::to_string(id);
                out += ")";
            }
        }
        return out;
    }
};

// Every garment the snapshot offers as a press point is the one a press there picks, one
// outfit for each bottom (an overall's bib lies on the top, a maxi skirt over the shoes).
TEST_F(DressingRoomTest, APressAtAGarmentsAimPointPicksThatGarment) {
    EnterRoom(2, true);
    AnotherModel& model = Slot(0);
    int pressed = 0;
    for (size_t b = 0; b < model.forClothes.listOfBottom.size(); ++b) {
        for (C c : kDraggable)
            for (const hl::Ref<Clothes>& g : model.forClothes.List(c)) g->gameObject().SetActive(false);
        for (const auto& [c, id] : {std::pair{C::Bottom, b}, std::pair{C::Top, b}, std::pair{C::Shoes, b}, std::pair{C::Accessories, b},
                                    std::pair{C::Outwear, b}})
            if (id < model.forClothes.List(c).size()) model.forClothes.List(c)[id]->gameObject().SetActive(true);
        TouchHandler::instance->UnderWearControlBottom(&model);
        TouchHandler::instance->UnderWearControlTop(&model);
        Seconds(kSettleSeconds);  // garments first shown take their posed touch shapes
        // The models sway in their poses: each press is aimed by a snapshot of its own moment.
        for (size_t i = 0;; ++i) {
            const Json snap = Snap();
            if (i >= snap["dressing"]["garmentsOnScreen"].size()) break;
            const Json& garment = snap["dressing"]["garmentsOnScreen"][i];
            if (garment["slot"] != 0 || !garment.value("hit", false)) continue;
            SCOPED_TRACE(garment.dump());
            PlayScript({{{"t", 0.0}, {"down", PointOf(garment)}}}, 0.02);
            EXPECT_EQ(Held(), Listed(garment)) << "picked " << (Held() ? Held()->gameObject().name : std::string("nothing"));
            PlayScript({{{"t", 0.0}, {"up", true}}}, 0.02);
            ASSERT_TRUE(RunUntil([] { return !TouchHandler::instance->IsGarmentHeldOrReturning(); }, 2.0f));
            ++pressed;
        }
    }
    EXPECT_GT(pressed, 30);
}

// Where two garments lie a hair apart (a bib on a top), which one a press picks is up to
// rounding: the snapshot aims at neither there. Here the top's touch shape is the bottom's,
// moved half a millimetre towards the camera.
TEST_F(DressingRoomTest, NoAimPointLiesWhereAnotherGarmentIsAHairAway) {
    EnterRoom(2, true);
    AnotherModel& model = Slot(0);
    Clothes& bottom = *model.forClothes.listOfBottom[4];
    Clothes& top = *model.forClothes.listOfTop[6];
    for (C c : kDraggable)
        for (const hl::Ref<Clothes>& g : model.forClothes.List(c)) g->gameObject().SetActive(false);
    bottom.gameObject().SetActive(true);
    top.gameObject().SetActive(true);
    Seconds(kSettleSeconds);
    const hl::Camera& camera = *hl::Camera::main();
    const glm::vec3 towardsCamera = -0.0005f * camera.transform().forward();
    auto layered = std::make_shared<hl::Mesh>(*bottom.collider->sharedMesh());
    for (glm::vec3& p : layered->positions) p = top.transform().InverseTransformPoint(bottom.transform().TransformPoint(p) + towardsCamera);
    top.collider->SetSharedMesh(nullptr);
    top.collider->SetSharedMesh(std::move(layered));

    int aims = 0;
    const Json snap = Snap();
    for (const Json& garment : snap["dressing"]["garmentsOnScreen"]) {
        SCOPED_TRACE(garment.dump());
        if (garment["slot"] == 0) {
            EXPECT_FALSE(garment.value("hit", true)) << "aimed where the other lies a hair away";
        }
        if (!garment.value("hit", false)) continue;
        ++aims;
        const glm::vec2 screen(garment["x"].get<float>(), static_cast<float>(hl::Screen::height()) - garment["y"].get<float>());
        const hl::ScreenRay ray = camera.ScreenPointToRay(screen);
        const std::vector<hl::RaycastHit> hits =
            hl::Physics::RaycastAll({ray.origin, ray.direction}, 1000.0f, TouchHandler::instance->layerMaskFirst);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject(), &Listed(garment)->gameObject());
        if (hits.size() > 1) {
            EXPECT_GE(hits[1].distance - hits[0].distance, 1e-3f) << hits[1].gameObject()->name << " a hair behind";
        }
    }
    EXPECT_GT(aims, 0) << "the other model's garments are aimed at";
}

struct SoakCase {
    const char* name;
    bool accuracyRateMode;
    uint32_t seed;  // the test's own draws of what the player does, not the game's
};

void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

class DressingRoomSoakTest : public DressingRoomTest, public ::testing::WithParamInterface<SoakCase> {
protected:
    static constexpr int kHired = 4;
    static constexpr int kActions = 80;

    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    }
    static std::vector<std::string> Hair() {
        std::vector<std::string> hair;
        for (size_t m = 0; m < Room().listOfAllActiveModels.size(); ++m)
            for (const hl::Ref<Clothes>& g : Slot(m).forClothes.listOfHair)
                if (g->isActive) hair.push_back(Slot(m).gameObject().name + ": " + g->gameObject().name);
        return hair;
    }
    // The single garments as a multiset, the accessories by design: a fix-up fetching an
    // accessory she already wears takes the source's copy off and gives nothing back.
    static std::pair<Wardrobe, std::set<std::string>> Designs(const Wardrobe& all) {
        std::pair<Wardrobe, std::set<std::string>> designs;
        for (const Garment& g : all)
            if (std::get<0>(g) == static_cast<int>(C::Accessories))
                designs.second.insert(std::get<1>(g));
            else
                designs.first.insert(g);
        return designs;
    }

    void ExpectSettledRoomHolds() const {
        for (size_t m = 0; m < Room().listOfAllActiveModels.size(); ++m) {
            const AnotherModel& model = Slot(m);
            SCOPED_TRACE(model.gameObject().name);
            for (C c : kDraggable) {
                int worn = 0;
                for (const hl::Ref<Clothes>& g : model.forClothes.List(c)) {
                    EXPECT_EQ(g->isActive, g->gameObject().activeSelf()) << g->gameObject().name << ": flag and object differ";
                    worn += g->isActive;
                }
                for (const hl::Ref<Clothes>& copy : model.forClothesTrigger.List(c))
                    EXPECT_FALSE(copy->gameObject().activeSelf()) << "drag copy " << copy->gameObject().name << " left out";
                if (c == C::Accessories) continue;
                EXPECT_LE(worn, 1) << CategoryKey(c);
                // With no bin, every exchange gives as much as it takes: she keeps one of each.
                if (GetParam().accuracyRateMode && c != C::Outwear) {
                    EXPECT_EQ(worn, 1) << CategoryKey(c);
                }
                if (c == C::Bottom) {
                    EXPECT_EQ(model.underWear[0]->gameObject().activeSelf(), worn == 0) << "lower underwear";
                }
                if (c == C::Top) {
                    EXPECT_EQ(model.underWear[1]->gameObject().activeSelf(), worn == 0) << "upper underwear";
                }
            }
            if (!GetParam().accuracyRateMode) continue;
            const AccuracyRateControl& meter = *model.accuracyRateControl;
            ASSERT_GT(meter.maxCount, 0.0f);
            EXPECT_FLOAT_EQ(meter.score, meter.activeCount / meter.maxCount);
            EXPECT_FLOAT_EQ(meter.filledImage->GetFillAmount(), meter.score) << "the meter has caught up";
            EXPECT_EQ(meter.accuracyRateText->text, "%" + std::to_string(hl::RoundToInt(meter.score * 100.0f)));
        }
    }

    std::mt19937 rng{GetParam().seed};
};

// A seeded player drags garments from model to model, onto nothing and into the bin, and taps
// the reward and shuffle buttons. Whatever she does, once the room has settled: no model wears
// two garments of a kind worn once, the underwear shows exactly where nothing covers it, hair
// stays, drops neither make nor lose a garment or its colours, and every meter reads what its
// model wears.
TEST_P(DressingRoomSoakTest, WhateverThePlayerDoesTheRoomKeepsItsRules) {
    EnterRoom(kHired, GetParam().accuracyRateMode);
    const std::vector<std::string> hair = Hair();
    {
        SCOPED_TRACE("as the room opens");
        ExpectSettledRoomHolds();
    }
    std::vector<Wardrobe> before = Outfits();
    int changed = 0, binned = 0, rewards = 0, shuffles = 0;
    for (int action = 0; action < kActions && !HasFailure(); ++action) {
        const Json snap = Snap();
        const Json& room = snap["dressing"];
        std::vector<Json> garments, rewardPoints, drops;
        for (const Json& g : room["garmentsOnScreen"])
            if (g.value("hit", false) && OnScreen(g)) garments.push_back(g);
        for (const Json& m : room["models"])
            if (m.value("rewardShown", false) && m["rewardPoint"].is_object()) rewardPoints.push_back(PointOf(m["rewardPoint"]));
        for (const Json& d : room["dropPoints"])
            if (OnScreen(d)) drops.push_back(d);
        drops.push_back({{"name", "nowhere"}, {"x", hl::Screen::width() / 2}, {"y", hl::Screen::height() / 6}});
        const Json& shuffle = room["shuffleBtn"];
        const bool canShuffle = shuffle.is_object() && shuffle.value("shown", false) && shuffle.value("interactable", false);

        const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
        std::string what;
        std::optional<Garment> thrown;  // aimed at the bin while it shows
        bool reDealt = false, fixedUp = false;
        if (roll < 8 && canShuffle) {
            what = "shuffle";
            Tap(PointOf(shuffle));
            reDealt = true;
            ++shuffles;
        } else if (roll < 16 && !rewardPoints.empty()) {
            what = "reward button";
            Tap(Pick(rewardPoints));
            fixedUp = true;
            ++rewards;
        } else if (!garments.empty()) {
            const Json& garment = Pick(garments);
            const Json& drop = Pick(drops);
            what = "drag " + garment["name"].get<std::string>() + " of slot " + garment["slot"].dump() + " to " +
                   drop["name"].get<std::string>();
            const Clothes* aimed = Listed(garment);
            const Garment aimedGarment = Travelling(*aimed, CategoryOf(garment["category"]));
            const Clothes* picked = Drag(PointOf(garment), PointOf(drop));
            EXPECT_EQ(picked, aimed) << what << ": the press picked "
                                     << (picked ? picked->gameObject().name : std::string("nothing"));
            // The drag copy lands where the finger's motion takes it from the garment's own place,
            // so a drop aimed at the bin may miss it: then the garment simply comes back.
            if (drop["name"] == "bin" && snap["garmentInput"]["bin"].value("shown", false)) thrown = aimedGarment;
        } else {
            what = "a press on nothing";
            Tap(Json::array({hl::Screen::width() / 2, hl::Screen::height() / 6}));
        }
        Settle();
        SCOPED_TRACE("action " + std::to_string(action) + ": " + what);
        ExpectSettledRoomHolds();
        EXPECT_EQ(Hair(), hair);
        const std::vector<Wardrobe> now = Outfits();
        Wardrobe withoutThrown = All(before);
        if (thrown) withoutThrown.erase(withoutThrown.find(*thrown));
        const bool binnedIt = thrown && All(now) == withoutThrown;
        if (fixedUp) {
            EXPECT_EQ(Designs(All(now)), Designs(All(before))) << "before:" << Describe(before) << "\nafter:" << Describe(now);
        } else if (!reDealt) {
            EXPECT_TRUE(All(now) == All(before) || binnedIt)
                << "a garment or its colours appeared or vanished\nbefore:" << Describe(before) << "\nafter:" << Describe(now);
        }
        binned += binnedIt;
        changed += !reDealt && !binnedIt && now != before;
        before = now;
    }
    EXPECT_GT(changed, 10) << "garments changed hands";
    EXPECT_GT(shuffles, 0);
    EXPECT_GT(GetParam().accuracyRateMode ? rewards : binned, 0) << (GetParam().accuracyRateMode ? "fix-ups" : "garments binned");
}

INSTANTIATE_TEST_SUITE_P(Rooms, DressingRoomSoakTest,
                         ::testing::Values(SoakCase{"AccuracyRateMode", true, 2}, SoakCase{"WithTheBin", false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
