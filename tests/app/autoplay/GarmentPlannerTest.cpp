/*
 * Gives GarmentPlanner hand-built room snapshots and checks which drag it proposes first, if any.
 * The same table of rooms runs twice: once with each garment's press point in the snapshot, once
 * with the points stripped and supplied through a callback, and both ways must agree. The
 * remaining tests cover a better exchange that cannot be picked, a room that never changes, and
 * the score average.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/GarmentPlanner.h"
#include "engine/render/Screen.h"
#include "tests/support/FreshProcess.h"

using nlohmann::json;

namespace hl::app {
namespace {

// A model of the room as its snapshot shows her: worn ids and target ids per category.
json Model(json worn, json targets, float x, float score = 0.0f) {
    // The y of 900 is measured down from the top of the screen, so a drag onto a model is expected
    // to end at the screen's height minus 900.
    return {{"worn", std::move(worn)}, {"accuracyRateIds", std::move(targets)}, {"x", x}, {"y", 900.0f}, {"score", score}};
}

// The slot says which model wears the garment, and hit whether a press at its point picks it. The
// planner names a drag by slot and name, so id 1 of category top on slot 0 becomes "0/top 1".
json Garment(int slot, const char* category, int id, float x, bool hit = true) {
    return {{"name", std::string(category) + " " + std::to_string(id)}, {"category", category}, {"id", id},
            {"slot", slot}, {"hit", hit}, {"x", x}, {"y", 1000.0f}};
}

// Two models: slot 0 at x 200, slot 1 at x 800.
json Room(json wornA, json targetsA, json wornB, json targetsB, json garments) {
    // A model's place in the array is her slot, the number that garments and drags refer to.
    return {{"models", {Model(std::move(wornA), std::move(targetsA), 200.0f), Model(std::move(wornB), std::move(targetsB), 800.0f)}},
            {"garmentsOnScreen", std::move(garments)}};
}

struct PlanCase {
    const char* name;
    json room;
    std::string garment;  // the drag expected first, empty for none
    // Compared only when a drag is expected; cases with an empty garment leave it unread.
    int toSlot = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// The planner reads the screen's size: each case starts from a fresh launch's.
class GarmentPlannerTest : public test::FreshProcess, public ::testing::WithParamInterface<PlanCase> {};
// Without a parameter, for tests that build their own room and run once.
class GarmentPlannerLimits : public test::FreshProcess {};

TEST_P(GarmentPlannerTest, PicksTheExchangeThatRaisesTheTargetsWorn) {
    const PlanCase& c = GetParam();
    GarmentPlanner planner;
    const auto move = planner.Next(c.room);
    if (c.garment.empty()) {
        // The message is evaluated only when the expectation fails, which is when a move exists to
        // dereference.
        EXPECT_FALSE(move.has_value()) << move->garment;
        return;
    }
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->garment, c.garment);
    EXPECT_EQ(move->toSlot, c.toSlot);
    const float x = c.toSlot == 0 ? 200.0f : 800.0f;
    EXPECT_EQ(move->to, glm::vec2(x, static_cast<float>(Screen::height()) - 900.0f)) << "screen y is up";
}

// A drag is expected when the exchange raises the number of targets worn by both models together.
// In the first room each wears what the other wants, so the swap goes from 0 to 2; both garments
// would do it, and the one listed first is chosen. In the fourth, slot 0 loses her target as slot
// 1 gains hers, a net of 0, so no drag comes. Target keys are not uniform: top pairs with topIds,
// but shoes with ShoesIds.
INSTANTIATE_TEST_SUITE_P(
    Rooms, GarmentPlannerTest,
    ::testing::Values(
        PlanCase{"a swap that gives both their target", Room({{"top", {1}}}, {{"topIds", {2}}}, {{"top", {2}}}, {{"topIds", {1}}},
                                                         {Garment(0, "top", 1, 150.0f), Garment(1, "top", 2, 850.0f)}),
                 "0/top 1", 1},
        PlanCase{"a piece the other lacks and wants", Room({{"shoes", {4}}}, json::object(), {{"shoes", json::array()}},
                                                          {{"ShoesIds", {4}}}, {Garment(0, "shoes", 4, 150.0f)}),
                 "0/shoes 4", 1},
        PlanCase{"already dressed to target", Room({{"top", {1}}}, {{"topIds", {1}}}, {{"top", {2}}}, {{"topIds", {2}}},
                                                   {Garment(0, "top", 1, 150.0f), Garment(1, "top", 2, 850.0f)}),
                 "", 0},
        PlanCase{"a swap that helps one and costs the other", Room({{"top", {1}}}, {{"topIds", {1}}}, {{"top", {2}}}, {{"topIds", {1}}},
                                                                   {Garment(0, "top", 1, 150.0f), Garment(1, "top", 2, 850.0f)}),
                 "", 0},
        PlanCase{"a garment a press cannot pick", Room({{"top", {1}}}, {{"topIds", {2}}}, {{"top", {2}}}, {{"topIds", {1}}},
                                                       {Garment(0, "top", 1, 150.0f, false), Garment(1, "top", 2, 850.0f, false)}),
                 "", 0},
        PlanCase{"an unknown category", Room(json::object(), json::object(), json::object(), {{"hairIds", {0}}},
                                             {Garment(0, "hair", 0, 150.0f)}),
                 "", 0},
        PlanCase{"no room", json(nullptr), "", 0}));

// Listed without their press points, the garments are aimed at on demand: the same drag comes
// out, and only garments of exchanges that help are aimed at, each once.
TEST_P(GarmentPlannerTest, AimsOnDemandAtTheGarmentsOfHelpfulExchangesOnly) {
    const PlanCase& c = GetParam();
    json listing = c.room;
    std::vector<json> full;
    // The "no room" case is a JSON null with no garments to strip, so it goes to the planner as it
    // is.
    if (listing.is_object())
        for (json& g : listing["garmentsOnScreen"]) {
            // The full entry is copied before its keys are erased, because the callback answers
            // from these copies.
            full.push_back(g);
            for (const char* key : {"hit", "x", "y"}) g.erase(key);
        }
    std::vector<std::string> aimedAt;
    const auto aim = [&](const json& listed) {
        aimedAt.push_back(listed["name"]);
        // Slot is compared as well as name, since a name holds only category and id and two models
        // could wear the same piece.
        for (const json& g : full)
            if (g["name"] == listed["name"] && g["slot"] == listed["slot"]) return g;
        return json();
    };
    // Two planners, because each remembers the exchanges it has already proposed; a shared one
    // would not offer the same drag twice.
    GarmentPlanner onDemand, whole;
    const auto move = onDemand.Next(listing, aim);
    const auto expected = whole.Next(c.room);
    ASSERT_EQ(move.has_value(), expected.has_value());
    if (move) {
        EXPECT_EQ(move->garment, expected->garment);
        EXPECT_EQ(move->toSlot, expected->toSlot);
        EXPECT_EQ(move->from, expected->from);
        EXPECT_EQ(move->to, expected->to);
        EXPECT_EQ(aimedAt.size(), 1u) << "the best exchange's garment could be picked: no other was aimed at";
    }
    // Sorted in a copy because std::unique finds only neighbouring duplicates.
    std::vector<std::string> once = aimedAt;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::unique(once.begin(), once.end()), once.end()) << "a garment aimed at twice";
    EXPECT_LE(aimedAt.size(), full.size());
}

TEST_F(GarmentPlannerLimits, OnDemandAimsPassOverAnExchangeWhoseGarmentCannotBePicked) {
    // Slot 1's top would help both (gain 2) but cannot be picked; slot 0's shoes help one (gain 1).
    const json room = Room({{"top", {1}}, {"shoes", {4}}}, {{"topIds", {2}}}, {{"top", {2}}, {"shoes", json::array()}},
                           {{"topIds", {1}}, {"ShoesIds", {4}}},
                           {Garment(1, "top", 2, 850.0f, false), Garment(0, "shoes", 4, 150.0f)});
    json listing = room;
    // Only the hit flag goes and the coordinates stay, so a missing flag alone must make the
    // planner ask for an aim.
    for (json& g : listing["garmentsOnScreen"]) g.erase("hit");
    std::vector<std::string> aimedAt;
    GarmentPlanner planner;
    const auto move = planner.Next(listing, [&](const json& listed) {
        aimedAt.push_back(listed["name"]);
        for (const json& g : room["garmentsOnScreen"])
            if (g["name"] == listed["name"]) return g;
        return json();
    });
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->garment, "0/shoes 4");
    EXPECT_EQ(aimedAt, (std::vector<std::string>{"top 2", "shoes 4"})) << "the better exchange is aimed at first";
    // A new planner, with nothing tried yet, reads the false flag straight from the snapshot and
    // reaches the same drag without a callback.
    EXPECT_EQ(GarmentPlanner().Next(room)->garment, "0/shoes 4") << "as with the whole snapshot";
}

TEST_F(GarmentPlannerLimits, EachExchangeIsTriedOnceAndDragsAreBounded) {
    const json room = Room({{"top", {1}}}, {{"topIds", {2}}}, {{"top", {2}}}, {{"topIds", {1}}},
                           {Garment(0, "top", 1, 150.0f), Garment(1, "top", 2, 850.0f)});
    GarmentPlanner planner;
    // The room is never updated between calls, so only the planner's own memory ends the loop.
    // Dragging either top makes the same swap, yet the two count as separate tries: first "0/top
    // 1", then "1/top 2", then nothing.
    std::vector<std::string> tried;
    while (const auto move = planner.Next(room)) tried.push_back(move->garment);
    EXPECT_EQ(tried, (std::vector<std::string>{"0/top 1", "1/top 2"})) << "a room that does not change runs out of drags";
    // The last call, which found no drag, is not counted.
    EXPECT_EQ(planner.moves(), 2);
    EXPECT_LE(planner.moves(), GarmentPlanner::kMaxMoves);
}

TEST(GarmentPlannerScore, IsTheMeanOfTheModelsScores) {
    // (1.0 + 0.5) / 2 = 0.75.
    EXPECT_FLOAT_EQ(GarmentPlanner::Score({{"models", {Model({}, {}, 0, 1.0f), Model({}, {}, 0, 0.5f)}}}), 0.75f);
    // An empty list has no mean, so the score is defined as 0, and so it is for a null snapshot.
    EXPECT_EQ(GarmentPlanner::Score({{"models", json::array()}}), 0.0f);
    EXPECT_EQ(GarmentPlanner::Score(nullptr), 0.0f);
}

}  // namespace
}  // namespace hl::app
