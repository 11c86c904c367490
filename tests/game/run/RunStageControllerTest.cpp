/*
 * Builds a small track, lets Part1Controller lay out a level on its first frame, and checks which
 * gates, prices, single gates and obstacle places result. Build stores the level index and fills
 * the controller's lists, but apart from the level lookup nothing can be checked until Frame has
 * run. The level index also seeds the random draws, so tests can replay the same stream beside the
 * controller and compare model by model. That makes the order of draws part of what is tested: one
 * draw more, or one moved, shifts the values after it.
 */
#include "game/run/RunStageController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/CoreObjects.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "game/core/AnotherModel.h"
#include "game/core/GameManager.h"
#include "game/run/FashionDesigner.h"
#include "tests/support/BareModel.h"
#include "tests/support/FreshProcess.h"

using hl::World;

namespace {

// The parameters are not in the order of Level's members: startZ and shuffle come first in the
// struct but last here, so that most tests can leave them out.
Level MakeLevel(int32_t gates, int32_t base, int32_t min, int32_t max, bool random = false, int32_t single = 0,
                bool shuffle = false, float startZ = 0.0f) {
    return Level{startZ, shuffle, gates, base, min, max, random, single};
}

// A track of `groups` gates of two bare models each, an obstacle per gate and a slot per obstacle.
class Part1ControllerTest : public hl::test::FreshProcess {
protected:
    void TearDown() override {
        // The models are released while the world that holds their objects still stands, before
        // the base class tears it down.
        models.clear();
        FreshProcess::TearDown();
    }

    // Builds the stage for level index `levelIndex` and runs its first frame.
    void Build(int32_t levelIndex, std::vector<Level> opening, std::vector<Level> general, size_t groups = 4,
               size_t modelsPerGroup = 2) {
        // The index is stored before the controller exists, because both the level picked and the
        // random seed follow from it.
        GameManager::SetLevel(levelIndex);
        World::BuildScope scope;
        hl::content::BuildGameManager();
        runner = &hl::GameObject::Create("FashionDesigner").AddComponent<FashionDesigner>();
        setUp = &hl::GameObject::Create("Part1Controller").AddComponent<Part1Controller>();
        setUp->allLevels = std::move(opening);
        setUp->allLevelsGeneral = std::move(general);
        for (size_t g = 0; g < groups; ++g) {
            hl::GameObject& gate = hl::GameObject::Create("Gate");
            Part1Controller::GateGroup group;
            for (size_t j = 0; j < modelsPerGroup; ++j) {
                auto model = std::make_unique<BareModel>(std::vector<int>{1, 1, 1, 1, 1, 1});
                model->root->transform().SetParent(&gate.transform());
                model->root->transform().SetLocalPosition({j == 0 ? -0.9f : 0.9f, 0.0f, 0.0f});
                group.anotherModels.emplace_back(model->model);
                // Each model is entered twice, in its group and in this flat list. The controller
                // takes hidden models out of the flat list only, so the groups still reach them.
                setUp->maxAnotherModels.emplace_back(model->model);
                // This has to come last in the loop, as the move leaves the local pointer null.
                // The model itself stays where it is on the heap, so references to it remain
                // valid.
                models.push_back(std::move(model));
            }
            // Only pairs are linked; in a group of one, index 1 would be out of range.
            if (modelsPerGroup == 2) {
                group.anotherModels[0]->neighbourModel = group.anotherModels[1];
                group.anotherModels[1]->neighbourModel = group.anotherModels[0];
            }
            setUp->gateGroup.push_back(group);
            hl::GameObject& obstacle = hl::GameObject::Create("Obstacle");
            setUp->obstacles.emplace_back(&obstacle);
            hl::GameObject& slot = hl::GameObject::Create("Slot");
            // The slots lie at z 10, 20, 30 and so on, so an obstacle's position tells which slot
            // it was given.
            slot.transform().SetPosition({0.0f, 0.0f, 10.0f * static_cast<float>(g + 1)});
            setUp->obstaclePositions.emplace_back(&slot);
        }
    }
    void Frame() { World::Get().Step(1.0f / 60.0f); }

    // Looks models up through the groups, whose indices stay put when the controller hides some of
    // them.
    AnotherModel& Model(size_t group, size_t j) const { return *setUp->gateGroup[group].anotherModels[j]; }
    bool Shown(const AnotherModel& m) const { return m.gameObject().activeSelf(); }

    FashionDesigner* runner = nullptr;
    Part1Controller* setUp = nullptr;
    std::vector<std::unique_ptr<BareModel>> models;
};

TEST_F(Part1ControllerTest, TheLevelIndexPicksAnOpeningLevelThenCyclesTheGeneralList) {
    // The gate counts 1 to 5 serve as labels that tell which level was picked.
    const std::vector<Level> opening = {MakeLevel(1, 0, 0, 0), MakeLevel(2, 0, 0, 0), MakeLevel(3, 0, 0, 0)};
    const std::vector<Level> general = {MakeLevel(4, 0, 0, 0), MakeLevel(5, 0, 0, 0)};
    Build(0, opening, general);
    // With three opening and two general levels, index 5 gives (5 - 3) % 2 = 0, the first general
    // level with 4 gates. Negative indices count from the end of the opening list, so -1 picks its
    // last level, with 3 gates.
    const struct {
        int32_t index;
        int32_t gateCount;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 4}, {6, 5}, {1003, 4}, {-1, 3}, {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(setUp->LevelFor(c.index).has_value());
        EXPECT_EQ(setUp->LevelFor(c.index)->gateCount, c.gateCount);
    }
    // Without a general list, index 3 has no level to fall to, while index 2 still finds its
    // opening level.
    setUp->allLevelsGeneral.clear();
    EXPECT_FALSE(setUp->LevelFor(3).has_value());
    EXPECT_TRUE(setUp->LevelFor(2).has_value());
}

TEST_F(Part1ControllerTest, AnEmptyListLeavesTheTrackAsItIsAndSendsNoLevelStart) {
    // Index 4 lies beyond the single opening level and the general list is empty, so there is no
    // level to lay out.
    Build(4, {MakeLevel(1, 0, 0, 0)}, {});
    Frame();
    for (size_t g = 0; g < 4; ++g) EXPECT_TRUE(Shown(Model(g, 0)));
    EXPECT_TRUE(hl::AnalyticsLog::Events().empty());
}

TEST_F(Part1ControllerTest, TheFirstGroupsAndTheirObstaclesAreHiddenWhenTheLevelUsesFewerGates) {
    Build(0, {MakeLevel(2, 10, 0, 0, false, 0, false, 7.5f)}, {MakeLevel(1, 0, 0, 0)});
    Frame();
    for (size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        // The track has four groups and the level uses two, so 4 - 2 = 2 groups are hidden,
        // counted from the front.
        const bool used = g >= 2;
        EXPECT_EQ(Shown(Model(g, 0)), used);
        EXPECT_EQ(Shown(Model(g, 1)), used);
        EXPECT_EQ(setUp->obstacles[g]->activeSelf(), used);
    }
    // Eight models less the four hidden ones; the first that remains belongs to group 2.
    ASSERT_EQ(setUp->maxAnotherModels.size(), 4u);
    EXPECT_EQ(setUp->maxAnotherModels[0], hl::Ref<AnotherModel>(&Model(2, 0)));
    EXPECT_EQ(setUp->activeLevel.gateCount, 2);
    EXPECT_EQ(runner->transform().position(), glm::vec3(0.0f, 0.5f, 7.5f));

    const auto events = hl::AnalyticsLog::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["event"], "level_started");
    EXPECT_EQ(events.front()["params"]["level"], 1);  // index 0 is shown as level 1
}

TEST_F(Part1ControllerTest, AsManyGatesAsTheTrackOrMoreHideNothing) {
    // With 9 gates the number to hide would be 4 - 9 = -5, which must count as none.
    for (int32_t gates : {4, 9}) {
        SCOPED_TRACE(gates);
        TearDown();
        SetUp();
        Build(0, {MakeLevel(gates, 10, 0, 0)}, {MakeLevel(1, 0, 0, 0)});
        Frame();
        for (size_t g = 0; g < 4; ++g) EXPECT_TRUE(Shown(Model(g, 0)) && Shown(Model(g, 1)));
        EXPECT_EQ(setUp->maxAnotherModels.size(), 8u);
    }
}

TEST_F(Part1ControllerTest, PricesLieBetweenTheBaseAndTheExclusiveBound) {
    for (int32_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // The index doubles as the seed. Both lists hold the same level, so each of the thirty
        // seeds draws from the same price range whichever list it falls in.
        Build(seed, std::vector<Level>(3, MakeLevel(4, 100, 0, 100)), {MakeLevel(4, 100, 0, 100)});
        Frame();
        for (const auto& m : models) {
            EXPECT_GE(m->model->value, 100);
            // The upper bound is exclusive: 100 plus at most 99.
            EXPECT_LE(m->model->value, 199);
        }
    }
    TearDown();
    SetUp();
    Build(0, {MakeLevel(4, 100, 40, 40)}, {MakeLevel(1, 0, 0, 0)});
    Frame();
    for (const auto& m : models) EXPECT_EQ(m->model->value, 140);  // equal bounds: exactly base + bound
}

TEST_F(Part1ControllerTest, WithoutRandomGatesOnlyTheUsedModelsArePricedAndNoneTurnsSingle) {
    Build(0, {MakeLevel(2, 10, 0, 50)}, {MakeLevel(1, 0, 0, 0)});
    Frame();
    for (size_t g = 0; g < 4; ++g)
        for (size_t j = 0; j < 2; ++j) {
            EXPECT_FALSE(Model(g, j).isSingleGate);
            // Compares two truths at once: groups 0 and 1 are hidden and must keep the default
            // price, while groups 2 and 3 must have been given another.
            EXPECT_EQ(Model(g, j).value == AnotherModel::kDefaultValue, g < 2) << g << "." << j;
        }
}

// The draws follow the level index: the same seed lays the same track out. The largest
// bound the content allows means no bound at all.
TEST_F(Part1ControllerTest, RandomGatesFollowTheSeedsDrawOrder) {
    // The replay's test `singles <= bound` holds at every count for INT32_MAX, whereas a form such
    // as bound + 1 would overflow there.
    for (const int32_t bound : {1, INT32_MAX}) {
        SCOPED_TRACE(bound);
        TearDown();
        SetUp();
        const Level level = MakeLevel(3, 20, 0, 30, true, bound);
        Build(7, {}, {level});
        Frame();

        // Each model takes one draw from 0 to 3. A first model that draws 3 is hidden and takes no
        // more; the model after it draws its x position and then its price, and other models draw
        // only a price.
        hl::RandomStream replay(7);
        int32_t singles = 0;
        // The level asks for three gates, yet all four groups are replayed: with random gates no
        // group is left out beforehand.
        for (size_t g = 0; g < 4; ++g) {
            bool pending = false;
            for (size_t j = 0; j < 2; ++j) {
                const AnotherModel& m = Model(g, j);
                const int32_t r = replay.Range(0, 4);
                // The count is compared with <=, so a bound of 1 still lets a model be hidden
                // after one single gate, and the track can end up with two.
                if (r == 3 && j == 0 && singles <= level.singleGateMaxCount) {
                    EXPECT_FALSE(Shown(m)) << g;
                    pending = true;
                    continue;
                }
                if (pending) {
                    // The expected position is itself a draw, so it has to be taken before the
                    // price below to keep the replay in step.
                    EXPECT_FLOAT_EQ(m.transform().localPosition().x, replay.Range(-0.95f, 0.95f));
                    EXPECT_TRUE(m.isSingleGate);
                    ++singles;
                } else {
                    EXPECT_FALSE(m.isSingleGate);
                }
                EXPECT_EQ(m.value, 20 + replay.Range(0, 30)) << g << "." << j;
                // The mark covers only the model right after the hidden one.
                pending = false;
            }
        }
    }
}

TEST_F(Part1ControllerTest, SingleGatesStayWithinTheBoundAndRiseOnTheModelAfterTheHiddenOne) {
    int seedsWithSingles = 0;
    for (int32_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        Build(seed + 3, {}, {MakeLevel(6, 0, 0, 0, true, 0)}, 6);
        Frame();
        int singles = 0;
        for (size_t g = 0; g < 6; ++g) {
            const bool firstHidden = !Shown(Model(g, 0));
            EXPECT_FALSE(Model(g, 0).isSingleGate);
            // The second model turns single exactly when the first is hidden, so the two facts are
            // compared directly.
            EXPECT_EQ(Model(g, 1).isSingleGate, firstHidden);  // only the model after a hidden one
            if (Model(g, 1).isSingleGate) {
                ++singles;
                EXPECT_LE(std::abs(Model(g, 1).transform().localPosition().x), 0.95f);
                EXPECT_EQ(Model(g, 1).neighbourModel, hl::Ref<AnotherModel>(&Model(g, 0)));  // still named
            }
        }
        EXPECT_LE(singles, 1);  // singleGateMaxCount 0 still allows one
        // A seed yields at most one single gate, so this sum equals the number of seeds that had
        // one.
        seedsWithSingles += singles;
    }
    // Without this, the loop would also pass if no seed ever produced a single gate.
    EXPECT_GT(seedsWithSingles, 0);
}

TEST_F(Part1ControllerTest, AGroupWhoseOnlyModelIsHiddenDoesNotUseUpTheSingleGateBound) {
    // Groups of one model: a hidden first model has no model after it to turn single.
    int hiddenAlone = 0;
    for (int32_t seed = 0; seed < 40; ++seed) {
        TearDown();
        SetUp();
        Build(seed + 3, {}, {MakeLevel(6, 0, 0, 0, true, 0)}, 6, 1);
        Frame();
        int hidden = 0;
        for (size_t g = 0; g < 6; ++g) {
            EXPECT_FALSE(Model(g, 0).isSingleGate);
            hidden += !Shown(Model(g, 0));
        }
        // k never rises, so every group drawing a 3 is hidden, not just the first.
        hiddenAlone = std::max(hiddenAlone, hidden);
    }
    // One hidden group per seed would also fit a bound used up by the first; two in the same seed
    // show that hiding alone does not count.
    EXPECT_GE(hiddenAlone, 2);
}

TEST_F(Part1ControllerTest, ShuffledObstaclesRotateOverTheSlotsAndNoneIsHidden) {
    // The level uses one gate out of four, yet with shuffling on the obstacles of the unused
    // groups stay visible.
    Build(5, {}, {MakeLevel(1, 0, 0, 0, false, 0, true)});
    Frame();
    hl::RandomStream replay(5);
    // The start index is the first value of the replayed stream, so the controller has to draw it
    // before anything else.
    const int32_t start = replay.Range(0, 4);
    EXPECT_EQ(setUp->rnd, start);  // back at the start after a full turn
    for (size_t i = 0; i < 4; ++i) {
        // If the start were 3, obstacles 3, 0, 1 and 2 would take slots 0 to 3, and the index
        // would then be back at 3.
        const size_t obstacle = (static_cast<size_t>(start) + i) % 4;
        EXPECT_TRUE(setUp->obstacles[obstacle]->activeSelf());
        EXPECT_EQ(setUp->obstacles[obstacle]->transform().position(), setUp->obstaclePositions[i]->transform().position());
    }
}

}  // namespace
