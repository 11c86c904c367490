/*
 * Runs the game as a separate process with a script of timed input and checks the JSON snapshot it
 * writes at the end. The first test plays into the dressing room and compares each model on show
 * with the hired model in the registry. The second plays twice: the first run supplies the screen
 * positions, and the second repeats the same start, drags one garment onto another model and
 * presses done. Those positions hold just as long as both runs unfold alike up to the first drag.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HemlineProcess.h"
#include "tests/support/TempDir.h"

using hl::test::RunHemline;
using hl::test::TempDir;
using Json = nlohmann::json;

namespace {

constexpr const char* kTap = R"({"t":4.5,"click":"tapToStart"})";
constexpr double kInTheRoom = 31.0;  // the first level's run is over and the room's view is in
constexpr const char* kCategories[] = {"accessories", "bottom", "outwear", "shoes", "top"};
// Runs parallel to kCategories: the same index names a category in the worn lists and its id list
// in the outfit record, such as "bottom" and "bottomIds". Reorder or extend both together.
constexpr const char* kIdLists[] = {"accessoriesIds", "bottomIds", "OutwearIds", "ShoesIds", "TopIds"};

// The real game through the hemline command, from the first level's run into the
// dressing room: a fresh save, a script, the snapshot and the error output at the end.
class DressingBinaryTest : public ::testing::Test {
protected:
    struct Result {
        Json snapshot;
        std::string err;
    };
    // Each call has its own temporary directory, which serves as the data directory too, so no
    // save carries over from one run to the next.
    Result Play(double seconds, const std::vector<std::string>& scriptLines) {
        TempDir dir;
        std::ofstream script(dir / "script.jsonl");
        for (const std::string& line : scriptLines) script << line << "\n";
        // Closing flushes the script to disk before the game is started and reads it.
        script.close();
        const auto result = RunHemline({"--headless", "--seconds", std::to_string(seconds), "--data-dir", dir.path().string(),
                                        "--script", (dir / "script.jsonl").string(), "--snapshot", (dir / "snap.json").string()},
                                       dir);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(dir / "snap.json");
        // Parsing with exceptions off turns a missing or broken snapshot into a discarded value,
        // which is not an object. Callers check is_object() before they read fields.
        return {Json::parse(in, nullptr, false), result.err};
    }
    static Json Garment(const Json& dressing, int slot, const std::string& category) {
        for (const Json& g : dressing["garmentsOnScreen"])
            if (g["slot"] == slot && g["category"] == category) return g;
        // No match gives a JSON null, so the caller must test the result before using its
        // coordinates.
        return nullptr;
    }
    // Builds one script line from anything with x and y, be it a garment or a model. At 31 with
    // "down" and a point (100, 200) it gives {"t":31.000000,"down":[100.000000,200.000000]}.
    static std::string At(double t, const char* kind, const Json& point) {
        return "{\"t\":" + std::to_string(t) + ",\"" + kind + "\":[" + std::to_string(point["x"].get<float>()) + "," +
               std::to_string(point["y"].get<float>()) + "]}";
    }
};

TEST_F(DressingBinaryTest, TheHiredModelsStandInTheRoomInTheirOutfitsWithTargetsFromWhatTheyWear) {
    const Result room = Play(kInTheRoom, {kTap});
    ASSERT_TRUE(room.snapshot.is_object());
    ASSERT_EQ(room.snapshot["scene"], 2);
    const Json& dressing = room.snapshot["dressing"];
    const Json& hired = room.snapshot["registry"]["models"];
    ASSERT_GE(hired.size(), 2u);
    ASSERT_EQ(dressing["models"].size(), hired.size());
    float dealt = 0.0f;
    size_t worn = 0;
    for (size_t i = 0; i < hired.size(); ++i) {
        const Json& model = dressing["models"][i];
        SCOPED_TRACE(model["name"].get<std::string>());
        EXPECT_EQ(model["slot"], i);
        EXPECT_EQ(model["forClothesId"], hired[i]["forClothesId"]);
        for (size_t c = 0; c < std::size(kCategories); ++c) {
            EXPECT_EQ(model["worn"][kCategories[c]], model["forClothesId"][kIdLists[c]]) << kCategories[c];
            worn += model["worn"][kCategories[c]].size();
        }
        dealt += model["maxCount"].get<float>();
        EXPECT_GE(model["score"].get<float>(), 0.0f);
        EXPECT_LE(model["score"].get<float>(), 1.0f);
    }
    // The targets may fall short of the garments worn by at most four over all models: with 20
    // worn, the sum of maxCount must lie between 16 and 20.
    EXPECT_LE(dealt, static_cast<float>(worn)) << "only socks nobody could take drop out";
    EXPECT_GE(dealt, static_cast<float>(worn) - 4.0f);
    EXPECT_EQ(dressing["garmentsOnScreen"].size(), worn);
    EXPECT_EQ(dressing["handedOver"], false);
    EXPECT_EQ(dressing["doneBtn"]["shown"], false);
    EXPECT_EQ(dressing["shuffleBtn"]["shown"], false);
}

// One swap of bottoms with the mouse's moves, then done twice: one hand-over, and the
// registry then holds the dressed slot models with the exchanged bottoms.
TEST_F(DressingBinaryTest, ASwapThenDoneHandsTheDressedModelsToTheRegistryOnce) {
    const Json before = Play(kInTheRoom, {kTap}).snapshot["dressing"];
    const Json bottom = Garment(before, 0, "bottom");
    ASSERT_TRUE(bottom.is_object());
    // The press has to land on this garment, so a bottom covered at its own aim point would make
    // the drag below meaningless.
    ASSERT_TRUE(bottom["hit"].get<bool>());
    const Json target = before["models"][1];
    const Json ownBottom = before["models"][0]["worn"]["bottom"];
    const Json otherBottom = target["worn"]["bottom"];

    // Stopped just before Part3Start (1 s after the press) replaces the room with the runway.
    const Result after = Play(34.9, {kTap, At(kInTheRoom, "down", bottom), At(kInTheRoom + 0.1, "move", bottom),
                                   At(kInTheRoom + 0.25, "move", target), At(kInTheRoom + 0.4, "move", target),
                                   R"({"t":31.5,"up":true})", R"({"t":34,"click":"doneBtn"})",
                                   R"({"t":34.1,"click":"doneBtn"})"});
    ASSERT_TRUE(after.snapshot.is_object());
    const Json& dressing = after.snapshot["dressing"];
    // The two clicks on done come 0.1 s apart and the run ends at 34.9, before the scene changes
    // at 35. A second hand-over would show in the registry's size or names below.
    EXPECT_EQ(dressing["handedOver"], true);
    EXPECT_EQ(dressing["partThreeStarted"], true);
    EXPECT_EQ(dressing["doneBtn"]["interactable"], false);
    const Json& registry = after.snapshot["registry"]["models"];
    ASSERT_EQ(registry.size(), before["models"].size());
    for (size_t i = 0; i < registry.size(); ++i) {
        EXPECT_EQ(registry[i]["name"], "Slot " + std::to_string(i));
        EXPECT_EQ(registry[i]["underRegistry"], true);
    }
    // The swap is checked both ways, so a garment that was copied or lost on the way would fail
    // one of the two comparisons.
    EXPECT_EQ(registry[0]["forClothesId"]["bottomIds"], otherBottom);
    EXPECT_EQ(registry[1]["forClothesId"]["bottomIds"], ownBottom);
}

}  // namespace
