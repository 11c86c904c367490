/*
 * Checks how the dressing room shares out target garments among its models and when it shows their
 * score meters. Most deal tests fill the id pools in AccuracyRateHandler, call a single step of
 * Part2Controller and read back the targets each model's AccuracyRateControl received. The mode
 * tests run the whole collection, either from garments worn by the room's models or from hired
 * models whose outfits are adopted when the room opens. Results depend on the shared random
 * generator, so tests seed it just before the step or accept each outcome the draw allows. A last
 * group covers showing the model slots of DressingRoomHandler.
 */
#include "game/dressing/DressingStageController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/AccuracyRateHandler.h"
#include "game/dressing/DressingRoomHandler.h"
#include "tests/support/BareModel.h"
#include "tests/support/FreshProcess.h"

using C = ClothesCategory;
using Ids = std::vector<int32_t>;
using hl::World;

namespace {

// A seed whose first draw from [0, n) is `value`, so a case can name its drawn start model.
int32_t SeedFirstDraw(int32_t n, int32_t value) {
    // Tries seeds from 0 upwards and seeds again on a hit, because the trial draw has already
    // moved the generator on. The value must lie in [0, n), otherwise no seed matches and the
    // search has no end. Call it directly before the code under test, since a draw in between
    // would use up the prepared value.
    for (int32_t seed = 0;; ++seed) {
        hl::Random::InitState(seed);
        if (hl::Random::Range(0, n) == value) {
            hl::Random::InitState(seed);
            return seed;
        }
    }
}

// Bare models with meters in a room controller that has not opened (its steps are
// called one by one), with the pool handler beside it.
class DealTest : public hl::test::FreshProcess {
protected:

    void MakeRoom(size_t models) {
        // The scope lasts to the end of the function, so both room lists and the links between
        // models and meters are filled in before it closes.
        World::BuildScope scope;
        handler = &hl::GameObject::Create("AccuracyRateHandler").AddComponent<AccuracyRateHandler>();
        room = &hl::GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
        for (size_t i = 0; i < models; ++i) {
            auto m = std::make_unique<BareModel>(std::vector<int>{18, 9, 5, 9, 7, 3}, "M" + std::to_string(i));
            auto& control = m->root->AddComponent<AccuracyRateControl>();
            // Model and meter point at each other, and both directions are set here by hand.
            control.anotherModel = m->model;
            m->model->accuracyRateControl = &control;
            room->listOfAllActiveModels.emplace_back(m->model);
            room->anotherModels.emplace_back(m->model);
            // The fixture owns the bare models while the room's lists refer to them, and the index
            // in this vector is the model number used by Meter, Targets and the cases.
            bare.push_back(std::move(m));
        }
    }
    AccuracyRateControl& Meter(size_t i) const { return *bare[i]->model->accuracyRateControl; }
    const Ids& Targets(size_t i, C c) const { return Meter(i).accuracyRateIds.Ids(c); }
    // Gives model i the bottoms in bottoms[i]. Going through AddTarget also raises the meter's
    // maxCount, which the shoe cases count on when they add bottoms and shoes together. MakeRoom
    // must have made at least as many models as there are lists.
    void GiveBottoms(const std::vector<Ids>& bottoms) {
        for (size_t i = 0; i < bottoms.size(); ++i)
            for (int32_t id : bottoms[i]) Meter(i).AddTarget(C::Bottom, id);
    }

    AccuracyRateHandler* handler = nullptr;
    Part2Controller* room = nullptr;
    std::vector<std::unique_ptr<BareModel>> bare;
};

TEST_F(DealTest, BottomsGoOneEachInPoolOrderFromTheDrawnStartModel) {
    MakeRoom(2);
    handler->allBottomIds = {2, 5, 7};
    // Makes model 1 the start. The pool {2, 5, 7} then goes 2 to model 1, 5 to model 0 and 7 round
    // to model 1 again.
    SeedFirstDraw(2, 1);
    room->ChooseTheDressesOfTheModels();
    EXPECT_EQ(Targets(1, C::Bottom), (Ids{2, 7}));
    EXPECT_EQ(Targets(0, C::Bottom), (Ids{5}));
    EXPECT_FLOAT_EQ(Meter(1).maxCount, 2.0f);
    EXPECT_FLOAT_EQ(Meter(0).maxCount, 1.0f);
}

struct ShoeCase {
    const char* name;
    std::vector<Ids> bottoms;  // each model's target bottoms
    Ids pool;
    std::vector<Ids> shoes;    // each model's target shoes afterwards
    Ids left;                  // what stays in the pool
};

class ShoeCases : public DealTest, public ::testing::WithParamInterface<ShoeCase> {};

// A model in bottom 0, 1, 7 or 8 passes over shoes 7 and 8 in the first round only.
TEST_P(ShoeCases, ShoesFollowTheBareLegRule) {
    const ShoeCase& c = GetParam();
    MakeRoom(c.bottoms.size());
    GiveBottoms(c.bottoms);
    handler->allShoesIds = c.pool;
    room->SetShoes();
    for (size_t i = 0; i < c.shoes.size(); ++i) {
        EXPECT_EQ(Targets(i, C::Shoes), c.shoes[i]) << "model " << i;
        // Each target adds one to maxCount, so a shoe that was listed but not counted, or counted
        // twice, would show here.
        EXPECT_FLOAT_EQ(Meter(i).maxCount, static_cast<float>(c.bottoms[i].size() + c.shoes[i].size())) << "model " << i;
    }
    // Unlike the remaining accessories, a dealt shoe leaves the pool.
    EXPECT_EQ(handler->allShoesIds, c.left);
}

// In the first case model 0 wears bottom 1, so she passes over 7 and takes 3; model 1 wears bottom
// 4 and takes 7, leaving 8. In the second case the lone model finds nothing in the first round and
// takes 7 in the second. In the third, model 0 skips 8 and 7 for 2, model 1 takes 8, and model 2
// skips 7 for 4. Nobody gets a second pair, so spare shoes stay in the pool.
INSTANTIATE_TEST_SUITE_P(
    Deal, ShoeCases,
    ::testing::Values(ShoeCase{"tall_shoe_skipped_then_taken_by_the_next", {{1}, {4}}, {7, 3, 8}, {{3}, {7}}, {8}},
                      ShoeCase{"only_tall_shoes_reach_her_in_the_second_round", {{0}}, {7, 8}, {{7}}, {8}},
                      ShoeCase{"every_bare_leg_model_walks_past_tall_shoes", {{8}, {5}, {0}}, {8, 7, 2, 4}, {{2}, {8}, {4}}, {7}},
                      ShoeCase{"second_round_serves_who_found_nothing", {{7}, {1}}, {3, 8}, {{3}, {8}}, {}},
                      ShoeCase{"more_models_than_shoes", {{2}, {3}, {4}}, {6}, {{6}, {}, {}}, {}},
                      ShoeCase{"more_shoes_than_models", {{2}}, {6, 5, 4}, {{6}}, {5, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AccessoryCase {
    const char* name;
    std::vector<Ids> bottoms;
    Ids pool;
    int32_t start;                  // the drawn start model of the remaining accessories
    std::vector<Ids> accessories;   // expected targets; the remaining ones may stay or move on
    // Socks are removed whether or not somebody took them, while the other accessories stay in the
    // pool even after being dealt.
    Ids left;                       // the pool after the socks
};

class AccessoryCases : public DealTest, public ::testing::WithParamInterface<AccessoryCase> {};

TEST_P(AccessoryCases, SocksGoOnlyWithCoveredLegsAndTheRestFromTheDrawnStart) {
    const AccessoryCase& c = GetParam();
    MakeRoom(c.bottoms.size());
    GiveBottoms(c.bottoms);
    handler->allAccessoriesIds = c.pool;
    // Seeded after the room is built, so that the start model is the first number drawn inside
    // SetAccessories.
    SeedFirstDraw(static_cast<int32_t>(c.bottoms.size()), c.start);
    room->SetAccessories();
    for (size_t i = 0; i < c.accessories.size(); ++i) EXPECT_EQ(Targets(i, C::Accessories), c.accessories[i]) << "model " << i;
    EXPECT_EQ(handler->allAccessoriesIds, c.left);
}

// In the first case sock 14 goes to model 0, whose bottom is 3, and accessory 2 to the start model
// 1; the pool keeps just 2. In the fourth case model 0 takes 16 and gets no second sock, and model
// 1 wears bottom 1, so 13 drops out. The last case has a single accessory, which goes to the drawn
// start, model 2.
INSTANTIATE_TEST_SUITE_P(
    Deal, AccessoryCases,
    ::testing::Values(AccessoryCase{"sock_to_the_covered_legs_rest_from_the_start", {{3}, {0}}, {14, 2}, 1, {{14}, {2}}, {2}},
                      AccessoryCase{"no_covered_legs_no_sock_targets", {{0}, {7}}, {13, 15}, 0, {{}, {}}, {}},
                      AccessoryCase{"one_sock_each", {{2}, {5}}, {13, 14}, 0, {{13}, {14}}, {}},
                      AccessoryCase{"socks_nobody_takes_drop_out", {{2}, {1}}, {16, 13}, 0, {{16}, {}}, {}},
                      AccessoryCase{"single_accessory_to_the_start_model", {{1}, {8}, {0}}, {9}, 2, {{}, {}, {9}}, {9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DealTest, SocksNobodyTookStayListedButAreNoTarget) {
    MakeRoom(2);
    // Bottoms 0 and 1 both rule socks out, so 14 and 16 find no taker, whichever way accessory 3
    // is dealt.
    GiveBottoms({{0}, {1}});
    handler->allAccessoriesIds = {14, 3, 16};
    room->SetAccessories();
    EXPECT_EQ(handler->allSocksIds, (Ids{14, 16}));
    for (size_t i = 0; i < 2; ++i)
        for (int32_t id : Targets(i, C::Accessories)) EXPECT_FALSE(AccuracyRateHandler::IsSock(id));
}

// Whatever the draws, every accessory left in the pool is dealt exactly once.
TEST_F(DealTest, EveryRemainingAccessoryIsDealtOnce) {
    for (int32_t seed = 0; seed < 40; ++seed) {
        Fresh();
        // MakeRoom appends to this list, so without the clear the indices 0 to 2 would still name
        // the models of the previous seed.
        bare.clear();
        MakeRoom(3);
        handler->allAccessoriesIds = {0, 2, 4, 6, 9};
        hl::Random::InitState(seed);
        room->SetAccessories();
        Ids dealt;
        for (size_t i = 0; i < 3; ++i)
            for (int32_t id : Targets(i, C::Accessories)) dealt.push_back(id);
        // The draws decide who gets what, so the targets are pooled and sorted; a lost accessory
        // would shorten the list and one dealt twice would lengthen it.
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, (Ids{0, 2, 4, 6, 9})) << "seed " << seed;
    }
}

// The mode's collection: what the models wear, visited from a drawn model, then dealt.
class ModeTest : public DealTest {
protected:
    // Puts garments on a room model by switching their objects on, whereas Hire writes ids into a
    // run model's record and leaves the wearing to the room's opening.
    void Dress(size_t i, std::initializer_list<std::pair<C, int>> garments) {
        for (const auto& [c, id] : garments) bare[i]->Garment(c, id).gameObject().SetActive(true);
    }
    // Adds up maxCount over the room's models, which is the number of targets dealt because each
    // target counts one.
    int32_t TotalTargets() const {
        float total = 0.0f;
        for (size_t i = 0; i < bare.size(); ++i) total += Meter(i).maxCount;
        return static_cast<int32_t>(total);
    }
    // Call this after MakeRoom, since it adds a canvas to each model that exists by then, and
    // before MetersShown or MetersHidden, which read that canvas.
    hl::GameObject& AddBinAndMeters() {
        hl::GameObject& bin = hl::GameObject::Create("Garbage");
        room->garbage = &bin;
        for (auto& m : bare) {
            hl::GameObject& canvas = hl::GameObject::Create("AccuracyRate", &m->root->transform());
            m->model->accuracyRateCanvas = &canvas;
        }
        return bin;
    }
    bool MetersShown() const {
        return std::all_of(bare.begin(), bare.end(), [](const auto& m) { return m->model->accuracyRateCanvas->activeSelf(); });
    }
    // Not the opposite of MetersShown: with some meters on and some off both return false, so a
    // half-switched room fails either check.
    bool MetersHidden() const {
        return std::none_of(bare.begin(), bare.end(), [](const auto& m) { return m->model->accuracyRateCanvas->activeSelf(); });
    }
    // A run model hired in this outfit, in the registry; slot i adopts it when the room opens.
    void Hire(std::initializer_list<std::pair<C, int>> garments) {
        // The registry is created at the first hire and shared by later ones; the hired list keeps
        // the run models alive for as long as the registry refers to them.
        if (!registry) {
            World::BuildScope scope;
            registry = &hl::GameObject::Create("AnotherModelManager").AddComponent<AnotherModelManager>();
        }
        auto run = std::make_unique<BareModel>(std::vector<int>{18, 9, 5, 9, 7, 3}, "Run " + std::to_string(hired.size()));
        for (const auto& [c, id] : garments) run->model->forClothesId->Ids(c).push_back(id);
        registry->activeAnotherModels.emplace_back(run->model);
        hired.push_back(std::move(run));
    }
    // Opens the room as the scene does: its start reads the switch and the level.
    void Open() { World::Get().Step(1.0f / 60); }

    AnotherModelManager* registry = nullptr;
    std::vector<std::unique_ptr<BareModel>> hired;
};

TEST_F(ModeTest, TwoModelsWithOneBottomEachKeepOrSwapTheirBottoms) {
    bool kept = false, swapped = false;
    // One seed shows one outcome, so thirty are tried and both outcomes have to turn up among
    // them.
    for (int32_t seed = 0; seed < 30; ++seed) {
        Fresh();
        bare.clear();
        MakeRoom(2);
        Dress(0, {{C::Bottom, 3}});
        Dress(1, {{C::Bottom, 6}});
        hl::Random::InitState(seed);
        room->SetAccuracyRateMode();
        const Ids a = Targets(0, C::Bottom), b = Targets(1, C::Bottom);
        // Holds for each seed: bottoms 3 and 6 are shared out one per model, with neither lost nor
        // doubled.
        ASSERT_TRUE((a == Ids{3} && b == Ids{6}) || (a == Ids{6} && b == Ids{3})) << "seed " << seed;
        kept |= a == Ids{3};
        swapped |= a == Ids{6};
    }
    EXPECT_TRUE(kept && swapped);
}

TEST_F(ModeTest, EveryWornGarmentButTheDisabledAccessoriesBecomesATarget) {
    MakeRoom(3);
    // Accessory 5 is worn by two of the three models, so it would enter the pool if the disabled
    // list were ignored.
    room->disabledAccessoriesIds = {5};
    Dress(0, {{C::Bottom, 2}, {C::Top, 1}, {C::Shoes, 0}, {C::Accessories, 5}});
    Dress(1, {{C::Bottom, 4}, {C::Top, 3}, {C::Shoes, 2}, {C::Outwear, 1}, {C::Accessories, 2}});
    Dress(2, {{C::Bottom, 5}, {C::Top, 0}, {C::Shoes, 6}, {C::Accessories, 5}, {C::Hair, 1}});
    hl::Random::InitState(11);
    room->SetAccuracyRateMode();
    EXPECT_EQ(TotalTargets(), 11);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::find(Targets(i, C::Accessories).begin(), Targets(i, C::Accessories).end(), 5) ==
                    Targets(i, C::Accessories).end());
        // Three bottoms and three pairs of shoes are worn among three models, so the deal gives
        // each model one of both, though not necessarily her own.
        EXPECT_EQ(Targets(i, C::Bottom).size(), 1u);
        EXPECT_EQ(Targets(i, C::Shoes).size(), 1u);
        EXPECT_FLOAT_EQ(Meter(i).score, Meter(i).activeCount / Meter(i).maxCount) << "scored at the deal";
    }
}

TEST_F(ModeTest, ModeOffHidesTheMetersShowsTheBinAndDealsNothing) {
    // The override and the level must be in place before Open, because the room reads both at its
    // start.
    hl::LaunchOptions::SetRemoteOverride(RemoteHandler::kAccuracyRateModeKey, "false");
    // A level other than 0, so that the hidden meters are due to the switch and not to the
    // first-level rule.
    GameManager::SetLevel(3);
    MakeRoom(2);
    Hire({{C::Bottom, 2}, {C::Top, 1}});
    Hire({{C::Bottom, 4}, {C::Top, 3}});
    hl::GameObject& bin = AddBinAndMeters();
    // Hidden beforehand, so finding the bin active proves that the room turned it on.
    bin.SetActive(false);
    Open();
    EXPECT_TRUE(bin.activeSelf());
    EXPECT_TRUE(MetersHidden());
    EXPECT_EQ(TotalTargets(), 0);
    EXPECT_FALSE(Part2Controller::AccuracyRateModeActive());
}

TEST_F(ModeTest, FirstLevelHidesMetersAndBinButStillDealsTargets) {
    GameManager::SetLevel(0);
    MakeRoom(2);
    Hire({{C::Bottom, 2}, {C::Top, 1}});
    Hire({{C::Bottom, 4}, {C::Top, 3}});
    hl::GameObject& bin = AddBinAndMeters();
    Open();
    EXPECT_FALSE(bin.activeSelf());
    EXPECT_TRUE(MetersHidden());
    // Two hired outfits of a bottom and a top each make four targets: the first level affects what
    // is displayed, not what is dealt.
    EXPECT_EQ(TotalTargets(), 4);
}

TEST_F(ModeTest, LaterLevelsShowTheMetersAndHideTheBin) {
    GameManager::SetLevel(2);
    MakeRoom(2);
    Hire({{C::Bottom, 2}});
    Hire({{C::Bottom, 4}});
    hl::GameObject& bin = AddBinAndMeters();
    Open();
    EXPECT_FALSE(bin.activeSelf());
    EXPECT_TRUE(MetersShown());
    EXPECT_EQ(TotalTargets(), 2);
}

// A remote value arriving mid-stage cannot switch half of the room.
TEST_F(ModeTest, TheSwitchIsReadOnceWhenTheRoomOpens) {
    MakeRoom(2);
    Hire({{C::Bottom, 2}});
    Hire({{C::Bottom, 4}});
    Open();
    hl::LaunchOptions::SetRemoteOverride(RemoteHandler::kAccuracyRateModeKey, "false");
    EXPECT_TRUE(Part2Controller::AccuracyRateModeActive());
    // Model 0 may have been dealt bottom 2 or bottom 4. Taking off 2 leaves her wearing neither,
    // so her score is 0 whichever it was; putting on both then gives 1. A meter that had followed
    // the late override would not be expected to keep scoring like this.
    bare[0]->Garment(C::Bottom, 2).gameObject().SetActive(false);
    Meter(0).SetValue(0.2f);
    EXPECT_FLOAT_EQ(Meter(0).score, 0.0f);
    bare[0]->Garment(C::Bottom, 2).gameObject().SetActive(true);
    bare[0]->Garment(C::Bottom, 4).gameObject().SetActive(true);
    Meter(0).SetValue(0.2f);
    EXPECT_FLOAT_EQ(Meter(0).score, 1.0f);
}

TEST_F(ModeTest, CheckAllModelsRefreshesEveryMeterButTheGivenOne) {
    MakeRoom(3);
    for (size_t i = 0; i < 3; ++i) {
        Dress(i, {{C::Top, 2}});
        // The target is added after the garment is put on, and that alone does not score it: a
        // refreshed meter reads 1 of 1, while the skipped one stays at 0.
        Meter(i).AddTarget(C::Top, 2);
    }
    room->CheckAllModels(bare[1]->model);
    EXPECT_FLOAT_EQ(Meter(0).score, 1.0f);
    EXPECT_FLOAT_EQ(Meter(1).score, 0.0f);
    EXPECT_FLOAT_EQ(Meter(2).score, 1.0f);
}

}  // namespace

namespace {

class OpenModelsTest : public DealTest, public ::testing::WithParamInterface<std::pair<int, size_t>> {};

// Shows the first slots (as many as asked and there are), each at a drawn pose speed.
TEST_P(OpenModelsTest, ShowsTheFirstSlots) {
    const auto [count, shown] = GetParam();
    std::vector<std::unique_ptr<BareModel>> slots;
    // This local hides the fixture's member of the same name, which has another type and stays
    // null here because MakeRoom is not called.
    DressingRoomHandler* handler = nullptr;
    {
        World::BuildScope scope;
        handler = &hl::GameObject::Create("DressingRoomHandler").AddComponent<DressingRoomHandler>();
    }
    for (int i = 0; i < 3; ++i) {
        slots.push_back(std::make_unique<BareModel>());
        // Slots start hidden, so an active one afterwards was switched on by OpenModels.
        slots.back()->root->SetActive(false);
        handler->anotherModels.emplace_back(slots.back()->model);
    }
    handler->OpenModels(count);
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i]->root->activeSelf(), i < shown) << "slot " << i;
}

// Each pair is the count asked for and the slots expected to show. Asking for 5 shows the 3 that
// exist, and 0 or -1 shows none.
INSTANTIATE_TEST_SUITE_P(DressingRoomHandler, OpenModelsTest,
                         ::testing::Values(std::pair{2, size_t{2}}, std::pair{3, size_t{3}}, std::pair{5, size_t{3}},
                                           std::pair{0, size_t{0}}, std::pair{-1, size_t{0}}));

}  // namespace
