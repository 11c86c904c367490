/*
 * Checks how levels.json and track.json load into one RunContent. Some tests read the game's own
 * data and judge its counts, its rising difficulty and whether the cash on the track covers the
 * prices. The others start from a small pair of documents that loads, change a few values, write
 * both files to a temporary folder and read the outcome through ErrorOf. The two files are also
 * checked against each other, so changing a sample value can shift numbers in many expected
 * messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "content/RunContent.h"
#include "tests/support/TempDir.h"

using hl::content::RunContent;
using Json = nlohmann::json;

namespace {

// On ATrack's three gate groups, gateCount 2 shows groups 1 and 2 and hides group 0. Prices run
// from 10 + 0 = 10 to 10 + 9 = 19, since the upper bound of the draw is left out. The spelling of
// "fashionDesginerZPos" is the one the loader reports, so the key has to keep it.
Json ALevel() {
    return {{"fashionDesginerZPos", 0},  {"isObstacleShuffle", false}, {"gateCount", 2},
            {"gateMoneyMinValue", 10},   {"decreaseMoneyValueMin", 0}, {"decreaseMoneyValueMax", 10},
            {"isRandom", false},         {"singleGateMaxCount", 0}};
}

// One level in each list is enough; the general list is refused when it is empty.
Json SomeLevels() { return {{"allLevels", {ALevel()}}, {"allLevelsGeneral", {ALevel()}}}; }

// With nlohmann's braces, a list of pairs that each begin with a string becomes an object and
// other lists become arrays, hence the extra pair around a single entry. The one obstacle is just
// enough for the one gate group that ALevel hides. With the end at z 40, the floor reaches from
// -10 to 70, the range quoted in the messages below.
Json ATrack() {
    return {{"gateGroups",
             {{{"z", 10}, {"models", {{{"x", -0.9}}, {{"x", 0.9}}}}}, {{"z", 20}, {"models", {{{"x", -0.9}}, {{"x", 0.9}}}}},
              {{"z", 30}, {"models", {{{"x", 0}}}}}}},
            {"obstacles", {{{"position", {0, 0.5, 5}}, {"value", 30}, {"width", 1}}}},
            {"obstacleSlots", {{0, 0.5, 5}, {0, 0.5, 15}}},
            {"notes", {{{"position", {0, 0.6, 4}}, {"value", 20}}}},
            {"hazards", {{{"position", {1, 0.5, 8}}}}},
            {"end", {{"tag", "PART2"}, {"z", 40}}}};
}

// GoogleTest makes a new fixture for each test, so each has its own folder and files do not carry
// over. Within one test they do, which the tests that remove files rely on.
class RunContentTest : public ::testing::Test {
protected:
    RunContent LoadWith(const Json& levels, const Json& track) {
        // Each stream is a temporary that closes at the end of its statement, so the text is fully
        // written before Load opens the file. Both files are written anew on each call.
        std::ofstream(dir / "levels.json") << levels.dump();
        std::ofstream(dir / "track.json") << track.dump();
        return RunContent::Load(dir.path());
    }
    // The error message of loading, or "" when it loads.
    std::string ErrorOf(const Json& levels, const Json& track) {
        // Only ContentError is turned into text. Another kind of exception, say one straight from
        // the JSON library, leaves this method and fails the test.
        try {
            LoadWith(levels, track);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    hl::test::TempDir dir;
};

TEST_F(RunContentTest, TheGamesOwnContentHasThreeOpeningLevelsAGeneralCycleAndAFullTrack) {
    const RunContent content = RunContent::Load(RunContent::DataDir());
    EXPECT_EQ(content.levels.allLevels.size(), 3u);
    EXPECT_GE(content.levels.allLevelsGeneral.size(), 8u);
    const auto& track = content.track;
    EXPECT_GE(track.gateGroups.size(), 8u);
    for (const auto& group : track.gateGroups) EXPECT_EQ(group.modelsX.size(), 2u);
    // A level needs an obstacle for each gate group it hides, so with as many obstacles as groups
    // no gateCount can run short.
    EXPECT_EQ(track.obstacles.size(), track.gateGroups.size());
    // Shuffling spreads obstacles over the slots, so there must be no fewer slots than obstacles.
    EXPECT_GE(track.obstacleSlots.size(), track.obstacles.size());
    EXPECT_FALSE(track.notes.empty());
    EXPECT_FALSE(track.hazards.empty());
    EXPECT_GT(track.endZ, track.gateGroups.back().z);
}

TEST_F(RunContentTest, TheLevelsGrowHarderOverTheGeneralCycle) {
    // A reference bound to a member of a temporary keeps the whole temporary alive to the end of
    // the scope, so the levels stay valid here.
    const auto& all = RunContent::Load(RunContent::DataDir()).levels;
    // The lowest price is the base plus the smallest draw, which is decreaseMoneyValueMin itself.
    const auto cheapest = [](const Level& l) { return l.gateMoneyMinValue + l.decreaseMoneyValueMin; };
    EXPECT_LT(all.allLevels.front().gateCount, all.allLevelsGeneral.back().gateCount);
    EXPECT_LT(cheapest(all.allLevels.front()), cheapest(all.allLevelsGeneral.back()));
    bool anyShuffle = false, anySingle = false;
    for (const Level& l : all.allLevelsGeneral) {
        anyShuffle |= l.isObstacleShuffle;
        // Both conditions must hold in the same level; a positive count in a level that is not
        // random does not pass.
        anySingle |= l.isRandom && l.singleGateMaxCount > 0;
    }
    EXPECT_TRUE(anyShuffle);
    EXPECT_TRUE(anySingle);
}

// From zero starting cash and no upgrades, the notes of the stretch before a gate are all
// she can have (at least 1 is left over after each hire), so a model's highest price must
// stay under the least any used stretch pays, or some seed prices a gate out of reach.
TEST_F(RunContentTest, EveryLevelCanBeWonFromZeroCash) {
    const RunContent content = RunContent::Load(RunContent::DataDir());
    const auto& gates = content.track.gateGroups;
    // Adds up the notes strictly between two z values, so a note level with a gate counts for
    // neither side. In ATrack the stretch from 0 to 20 holds the note at z 4 and pays 20.
    const auto stretchPay = [&](float from, float to) {
        int32_t pay = 0;
        for (const auto& note : content.track.notes)
            if (note.position.z > from && note.position.z < to) pay += note.value.value_or(0);
        return pay;
    };
    const auto check = [&](const char* list, const std::vector<Level>& levels) {
        for (size_t i = 0; i < levels.size(); ++i) {
            const Level& level = levels[i];
            const int32_t spread = level.decreaseMoneyValueMax - level.decreaseMoneyValueMin;
            // The draw leaves out its upper bound, so the highest is one below it: base 10 with
            // bounds 0 and 10 gives 10 + 0 + 9 = 19. With equal bounds the spread is 0, and the
            // max keeps the result at base plus bound instead of one less.
            const int32_t highest = level.gateMoneyMinValue + level.decreaseMoneyValueMin + std::max(spread - 1, 0);
            // The first stretch begins at the runner's start and ends at the first shown gate, so
            // notes beside hidden gates count towards it.
            float from = level.fashionDesginerZPos;
            // A level shows the last gateCount groups of the track: with 8 groups and a count of
            // 3, the first shown is 8 - 3 = 5. The min keeps this unsigned subtraction from
            // wrapping when the count exceeds the number of groups.
            const size_t first = gates.size() - std::min(gates.size(), static_cast<size_t>(level.gateCount));
            for (size_t g = first; g < gates.size(); ++g) {
                EXPECT_LT(highest, stretchPay(from, gates[g].z))
                    << list << "[" << i << "]: a model may cost " << highest << " at gate group " << g;
                // Each stretch starts afresh at the gate just passed. Cash saved earlier is not
                // counted, which makes this the strictest case.
                from = gates[g].z;
            }
        }
    };
    check("allLevels", content.levels.allLevels);
    check("allLevelsGeneral", content.levels.allLevelsGeneral);
}

TEST_F(RunContentTest, AValidPairLoadsWithEveryField) {
    const RunContent content = LoadWith(SomeLevels(), ATrack());
    EXPECT_EQ(content.levels.allLevels[0].gateCount, 2);
    EXPECT_EQ(content.levels.allLevels[0].decreaseMoneyValueMax, 10);
    ASSERT_EQ(content.track.gateGroups.size(), 3u);
    EXPECT_EQ(content.track.gateGroups[2].modelsX, std::vector<float>{0.0f});
    // Exact comparison works because 0, 0.5 and 15 have exact float values; the end position below
    // is compared with a tolerance.
    EXPECT_EQ(content.track.obstacleSlots[1], glm::vec3(0, 0.5f, 15));
    EXPECT_EQ(content.track.notes[0].value, 20);
    EXPECT_FALSE(content.track.hazards[0].value.has_value());  // the hazard keeps its own default
    EXPECT_FLOAT_EQ(content.track.endZ, 40.0f);
}

// The full message is compared, so a case fixes the file, the entry's index and the reason, and
// also which rule speaks first when a value breaks several. An end at 1e300, for instance, is
// above 2000 as well, yet it is reported as beyond a float.
TEST_F(RunContentTest, BrokenContentIsRefusedNamingFileEntryAndReason) {
    struct Case {
        const char* what;
        // Edits the two valid documents in place; a case leaves the one it does not touch unnamed.
        std::function<void(Json& levels, Json& track)> breakIt;
        const char* message;  // expected after the directory
    };
    const Case cases[] = {
        {"missing field", [](Json& l, Json&) { l["allLevels"][0].erase("gateCount"); },
         "levels.json: allLevels[0].gateCount: is missing"},
        {"wrong type", [](Json& l, Json&) { l["allLevelsGeneral"][0]["isRandom"] = 1; },
         "levels.json: allLevelsGeneral[0].isRandom: must be true or false"},
        {"empty list", [](Json& l, Json&) { l["allLevelsGeneral"] = Json::array(); },
         "levels.json: allLevelsGeneral: must hold at least 1 entries"},
        {"no gates", [](Json& l, Json&) { l["allLevels"][0]["gateCount"] = 0; },
         "levels.json: allLevels[0].gateCount: must be at least 1"},
        {"reversed price range", [](Json& l, Json&) { l["allLevels"][0]["decreaseMoneyValueMin"] = 20; },
         "levels.json: allLevels[0].decreaseMoneyValueMax: must not be below decreaseMoneyValueMin"},
        {"negative single count", [](Json& l, Json&) { l["allLevels"][0]["singleGateMaxCount"] = -1; },
         "levels.json: allLevels[0].singleGateMaxCount: must not be below 0"},
        {"too few obstacles", [](Json& l, Json&) { l["allLevels"][0]["gateCount"] = 1; },
         "levels.json: allLevels[0]: hides 2 gate groups but the track has only 1 obstacles"},
        {"too few slots",
         [](Json& l, Json& t) {
             // With gateCount 2 one of the three groups is hidden, so one obstacle has to find a
             // slot and the emptied list offers none.
             l["allLevels"][0]["isObstacleShuffle"] = true;
             t["obstacleSlots"] = Json::array();
         },
         "levels.json: allLevels[0]: shuffles 1 obstacles over only 0 obstacle slots"},
        {"three models", [](Json&, Json& t) { t["gateGroups"][1]["models"].push_back({{"x", 0}}); },
         "track.json: gateGroups[1].models: a gate holds one or two models"},
        {"gates out of order", [](Json&, Json& t) { t["gateGroups"][2]["z"] = 15; },
         "track.json: gateGroups[2].z: gate groups must stand in order of increasing z"},
        {"bad position", [](Json&, Json& t) { t["notes"][0]["position"] = {1, 2}; },
         "track.json: notes[0].position: must be [x, y, z]"},
        {"bad slot", [](Json&, Json& t) { t["obstacleSlots"][1] = "here"; },
         "track.json: obstacleSlots[1].position: must be [x, y, z]"},
        {"wrong end tag", [](Json&, Json& t) { t["end"]["tag"] = "END"; },
         "track.json: end.tag: must be \"PART2\""},
        {"end tag as a number", [](Json&, Json& t) { t["end"]["tag"] = 2; }, "track.json: end.tag: must be a text"},
        {"end before the gates", [](Json&, Json& t) { t["end"]["z"] = 25; },
         "track.json: end.z: must lie beyond the last gate group"},
        {"end too far to build", [](Json&, Json& t) { t["end"]["z"] = 1e5; }, "track.json: end.z: must be at most 2000"},
        {"end past a float", [](Json&, Json& t) { t["end"]["z"] = 1e300; }, "track.json: end.z: is beyond the range of a float"},
        {"position past a float", [](Json&, Json& t) { t["notes"][0]["position"] = {0, 0, 1e39}; },
         "track.json: notes[0].position: must be [x, y, z] of numbers"},
        {"obstacle off the side", [](Json&, Json& t) { t["obstacles"][0]["position"] = {3, 0, 5}; },
         "track.json: obstacles[0].position: x must be from -2.8 to 2.8"},
        {"obstacle far beyond the end", [](Json&, Json& t) { t["obstacles"][0]["position"] = {0, 0, 1e30}; },
         "track.json: obstacles[0].position: z must be from -10 to 70"},
        {"obstacle far behind the start", [](Json&, Json& t) { t["obstacles"][0]["position"] = {0, 0, -1e7}; },
         "track.json: obstacles[0].position: z must be from -10 to 70"},
        {"obstacle in the sky", [](Json&, Json& t) { t["obstacles"][0]["position"] = {0, 1e6, 5}; },
         "track.json: obstacles[0].position: y must be from 0 to 5"},
        {"hazard lane off the floor", [](Json&, Json& t) { t["obstacles"][0]["lane"] = -1e9; },
         "track.json: obstacles[0].lane: x must be from -2.8 to 2.8"},
        {"sweep off the floor",
         [](Json&, Json& t) {
             // Lane and sweep are offsets that add up from the obstacle's position: 0 - 1.4 + 4.3
             // = 2.9, just past the edge at 2.8. The lane alone, at -1.4, would be accepted.
             t["obstacles"][0]["lane"] = -1.4;
             t["obstacles"][0]["sweep"] = {4.3, 0, 0};
         },
         "track.json: obstacles[0].sweep: x must be from -2.8 to 2.8"},
        {"sweep past the end", [](Json&, Json& t) { t["obstacles"][0]["sweep"] = {0, 0, 1e20}; },
         "track.json: obstacles[0].sweep: z must be from -10 to 70"},
        {"obstacle wider than the floor", [](Json&, Json& t) { t["obstacles"][0]["width"] = 1e9; },
         "track.json: obstacles[0].width: must be at most 5.6, the floor's width"},
        // A hazard or note of negative worth would turn a loss into a gain and the other way round.
        {"obstacle paying out", [](Json&, Json& t) { t["obstacles"][0]["value"] = -30; },
         "track.json: obstacles[0].value: must not be below 0"},
        {"hazard paying out", [](Json&, Json& t) { t["hazards"][0]["value"] = -50; },
         "track.json: hazards[0].value: must not be below 0"},
        {"note taking cash", [](Json&, Json& t) { t["notes"][0]["value"] = -20; },
         "track.json: notes[0].value: must not be below 0"},
        {"note without a value", [](Json&, Json& t) { t["notes"][0].erase("value"); },
         "track.json: notes[0].value: is missing"},
        {"obstacle of no width", [](Json&, Json& t) { t["obstacles"][0]["width"] = 0; },
         "track.json: obstacles[0].width: must be above 0"},
        {"width as text", [](Json&, Json& t) { t["obstacles"][0]["width"] = "wide"; },
         "track.json: obstacles[0].width: must be a number"},
        {"no slot list", [](Json&, Json& t) { t.erase("obstacleSlots"); }, "track.json: obstacleSlots: is missing"},
        {"slots as an object", [](Json&, Json& t) { t["obstacleSlots"] = {{"a", 1}}; },
         "track.json: obstacleSlots: must be a list"},
        {"a level that is not an object", [](Json& l, Json&) { l["allLevelsGeneral"][0] = 7; },
         "levels.json: allLevelsGeneral[0]: must be an object"},
        {"levels as an object", [](Json& l, Json&) { l["allLevels"] = {{"first", ALevel()}}; },
         "levels.json: allLevels: must be a list"},
        {"slot off the floor", [](Json&, Json& t) { t["obstacleSlots"][1] = {-40, 0, 15}; },
         "track.json: obstacleSlots[1].position: x must be from -2.8 to 2.8"},
        {"note beyond the floor", [](Json&, Json& t) { t["notes"][0]["position"] = {0, 0.6, 71}; },
         "track.json: notes[0].position: z must be from -10 to 70"},
        {"hazard under the floor", [](Json&, Json& t) { t["hazards"][0]["position"] = {1, -0.5, 8}; },
         "track.json: hazards[0].position: y must be from 0 to 5"},
        {"gate model off the floor", [](Json&, Json& t) { t["gateGroups"][0]["models"][1]["x"] = 1e12; },
         "track.json: gateGroups[0].models[1].x: must be from -2.8 to 2.8"},
        {"gate behind the floor", [](Json&, Json& t) { t["gateGroups"][0]["z"] = -11; },
         "track.json: gateGroups[0].z: must be from -10 to 70"},
        {"runner behind the floor", [](Json& l, Json&) { l["allLevelsGeneral"][0]["fashionDesginerZPos"] = -1e30; },
         "levels.json: allLevelsGeneral[0]: fashionDesginerZPos lies behind the floor, which starts at -10"},
        {"count past 32 bits", [](Json& l, Json&) { l["allLevels"][0]["gateCount"] = 18446744073709551615ull; },
         "levels.json: allLevels[0].gateCount: is out of range"},
        {"count below 32 bits", [](Json& l, Json&) { l["allLevels"][0]["singleGateMaxCount"] = -2147483649ll; },
         "levels.json: allLevels[0].singleGateMaxCount: is out of range"},
        // A price is the base plus a draw from [min, max): the cheapest must not go below 0 ...
        {"prices below 0",
         [](Json& l, Json&) {
             // The cheapest price becomes -10 + 9 = -1. The upper bound stays at 10, so the range
             // itself is still in order and only this rule is broken.
             l["allLevels"][0]["gateMoneyMinValue"] = -10;
             l["allLevels"][0]["decreaseMoneyValueMin"] = 9;
         },
         "levels.json: allLevels[0].gateMoneyMinValue: with decreaseMoneyValueMin gives prices below 0"},
        // ... and base plus bound must stay a 32-bit price (equal bounds give exactly that sum).
        {"prices past 32 bits",
         [](Json& l, Json&) {
             // One above the largest 32-bit value. Setting both bounds to 1 keeps them in order,
             // so the sum is the only thing wrong.
             l["allLevelsGeneral"][0]["gateMoneyMinValue"] = 2147483647;
             l["allLevelsGeneral"][0]["decreaseMoneyValueMin"] = 1;
             l["allLevelsGeneral"][0]["decreaseMoneyValueMax"] = 1;
         },
         "levels.json: allLevelsGeneral[0].decreaseMoneyValueMax: gives prices out of range"},
        // A start inside a trigger meets it before the first tap: the run ends (or hires) at once.
        {"runner in the end trigger", [](Json& l, Json&) { l["allLevels"][0]["fashionDesginerZPos"] = 39.3; },
         "levels.json: allLevels[0]: fashionDesginerZPos reaches the end trigger at 40"},
        {"runner in a shown gate", [](Json& l, Json&) { l["allLevelsGeneral"][0]["fashionDesginerZPos"] = 20.5; },
         "levels.json: allLevelsGeneral[0]: fashionDesginerZPos stands in gate group 1 at 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both documents are built anew for each case, so one case's damage cannot hide or cause
        // the next one's error.
        Json levels = SomeLevels();
        Json track = ATrack();
        c.breakIt(levels, track);
        // Joining the message to the folder as a path puts the separator in front of the file
        // name, which is how the loader's text begins.
        EXPECT_EQ(ErrorOf(levels, track), (dir.path() / c.message).string());
    }
}

TEST_F(RunContentTest, ThingsAtTheFloorsEdgesLoad) {
    Json track = ATrack();
    // The limits themselves are allowed: this corner has the largest x and y and the smallest z,
    // and the note further down takes the opposite one.
    track["obstacles"][0]["position"] = {2.8, 5, -10};
    // The lane is added to the position: 2.8 - 5.6 = -2.8, the left edge. As 5.6 is exactly twice
    // 2.8 in binary too, rounding cannot push the sum over the limit.
    track["obstacles"][0]["lane"] = -5.6;
    // The sweep starts from the lane and ends at x -2.8 + 5.6 = 2.8 and z -10 + 80 = 70, the far
    // corner of the floor.
    track["obstacles"][0]["sweep"] = {5.6, 0, 80};
    track["obstacles"][0]["width"] = 5.6;
    track["notes"][0]["position"] = {-2.8, 0, 70};
    EXPECT_EQ(ErrorOf(SomeLevels(), track), "");
}

TEST_F(RunContentTest, PricesAtTheEdgesOfTheirRangeLoad) {
    struct Case {
        const char* what;
        int32_t base, min, max;
    };
    // The last two cases both reach 2147483642 + 5 = 2147483647. The rule looks at base plus upper
    // bound, even though a draw from 0 to 5 stops at 4; with equal bounds the sum is the price
    // itself.
    const Case cases[] = {
        {"cheapest exactly 0", -10, 10, 20},
        {"dearest exactly the 32-bit top", 2147483647 - 5, 0, 5},
        {"equal bounds at the top", 2147483647 - 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json levels = SomeLevels();
        // Only the first opening level changes; the general one keeps its valid prices, so an
        // error could come only from the values under test.
        levels["allLevels"][0]["gateMoneyMinValue"] = c.base;
        levels["allLevels"][0]["decreaseMoneyValueMin"] = c.min;
        levels["allLevels"][0]["decreaseMoneyValueMax"] = c.max;
        EXPECT_EQ(ErrorOf(levels, ATrack()), "");
    }
}

TEST_F(RunContentTest, AStartClearOfTheEndAndOfTheShownGatesLoads) {
    // Two gates shown of three: group 0 at z 10 is hidden, so standing there is no contact.
    for (const double start : {10.0, 20.65, 39.1}) {
        SCOPED_TRACE(start);
        Json levels = SomeLevels();
        levels["allLevels"][0]["fashionDesginerZPos"] = start;
        EXPECT_EQ(ErrorOf(levels, ATrack()), "");
    }
}

// A folder opens as a file stream whose first read throws; the load must name the file instead.
TEST_F(RunContentTest, AContentFileThatIsAFolderIsNamed) {
    for (const char* name : {"levels.json", "track.json"}) {
        SCOPED_TRACE(name);
        // Writes a good pair and proves that it loads, so the failure that follows can come only
        // from replacing one file with a folder.
        ASSERT_EQ(ErrorOf(SomeLevels(), ATrack()), "");
        std::filesystem::remove(dir / name);
        std::filesystem::create_directory(dir / name);
        try {
            RunContent::Load(dir.path());
            FAIL() << "loaded";
        } catch (const ContentError& e) {
            // The text in brackets is the system's own description of the error, so the whole
            // message must match it word for word.
            EXPECT_EQ(std::string(e.what()), (dir / name).string() + ": file: cannot be read (Is a directory)");
        }
        // The folder has to go before the next round: ErrorOf writes both files again and could
        // not open a folder of that name for writing.
        std::filesystem::remove(dir / name);
    }
}

TEST_F(RunContentTest, AnUnreadableOrMalformedFileIsNamed) {
    EXPECT_EQ(ErrorOf(SomeLevels(), ATrack()), "");
    // ErrorOf has just left a valid pair in the folder, so the missing track is the only reason
    // for this load to fail.
    std::filesystem::remove(dir / "track.json");
    EXPECT_THROW(RunContent::Load(dir.path()), ContentError);
    // The track is still missing here, yet the error must name levels.json, so this also fixes
    // that the levels are read first.
    std::ofstream(dir / "levels.json") << "{ not json";
    try {
        RunContent::Load(dir.path());
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Whatever detail follows the fixed words is left open and printed on failure.
        EXPECT_EQ(std::string(e.what()).rfind((dir / "levels.json").string() + ": file: is not valid JSON", 0), 0u) << e.what();
    }
}

}  // namespace
