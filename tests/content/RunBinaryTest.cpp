/*
 * Plays the run stage in the real executable and judges it by the JSON snapshot written at the
 * end. A test first writes a save with the prefs command, then launches the game headless on the
 * same data directory with a script of timed clicks, so the save must be complete before the
 * launch. The helpers cover the common case of a save that sets just the level, and pick events
 * and models out of the snapshot. Several expectations compare two separate launches of one level,
 * which works because a level is generated alike each time.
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

// The real game through the hemline command: a fresh save at a given level index,
// a script of clicks by control name, the snapshot at the end.
class RunBinaryTest : public ::testing::Test {
protected:
    // Plays one game of `seconds` in a temporary directory of its own, so no save carries over
    // between calls. `level` is the zero-based index: 0 shows as "Level 1".
    Json Play(int level, double seconds, const std::vector<std::string>& scriptLines) {
        TempDir dir;
        const std::string data = dir.path().string();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns Json.
        EXPECT_EQ(RunHemline({"prefs", "set", "level", std::to_string(level), "--data-dir", data}, dir).exitCode, 0);
        std::ofstream script(dir / "script.jsonl");
        for (const std::string& line : scriptLines) script << line << "\n";
        // Closing flushes the buffered lines; the launched process opens this file by name and
        // would otherwise find it empty or cut short.
        script.close();
        const auto result = RunHemline({"--headless", "--seconds", std::to_string(seconds), "--data-dir", data, "--script",
                                        (dir / "script.jsonl").string(), "--snapshot", (dir / "snap.json").string()},
                                       dir);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(dir / "snap.json");
        // With exceptions off, a missing or broken snapshot gives a discarded value instead of
        // throwing, which is why callers assert is_object() before reading fields.
        return Json::parse(in, nullptr, false);
    }
    static int Count(const Json& snap, const std::string& event) {
        int n = 0;
        for (const Json& e : snap["events"]) n += e["event"] == event;
        return n;
    }
    static Json TrackModel(const Json& snap, const std::string& name) {
        for (const Json& m : snap["track"]["models"])
            if (m["name"] == name) return m;
        // An unknown name gives JSON null, which the caller's is_object() check turns into a
        // failure.
        return nullptr;
    }
    // The first run of a launch: the prompt comes after the intro.
    static constexpr const char* kTap = R"({"t":4.5,"click":"tapToStart"})";
};

TEST_F(RunBinaryTest, AStraightFirstLevelHiresModelsAndTakesThemIntoTheDressingStageInTheirOutfits) {
    // Stopped at 8 s, still on the run stage, to record what each model wears at her gate; the 30
    // s launch below ends in the dressing stage.
    const Json running = Play(0, 8, {kTap});
    ASSERT_TRUE(running.is_object());
    EXPECT_EQ(running["scene"], 1);
    EXPECT_EQ(running["ui"]["txtLevel"], "Level 1");
    EXPECT_EQ(running["ui"]["tapToStart"], false);
    for (const Json& button : running["ui"]["upgradeButtons"]) EXPECT_EQ(button["shown"], false);  // none in the first level

    const Json done = Play(0, 30, {kTap});
    ASSERT_TRUE(done.is_object());
    EXPECT_EQ(done["scene"], 2);
    const Json& hired = done["registry"]["models"];
    ASSERT_GE(hired.size(), 2u);
    for (const Json& model : hired) {
        SCOPED_TRACE(model["name"].get<std::string>());
        EXPECT_EQ(model["underRegistry"], true);
        // The same level dresses the same model the same way: what she wore at her gate.
        const Json atGate = TrackModel(running, model["name"]);
        ASSERT_TRUE(atGate.is_object());
        EXPECT_EQ(model["forClothesId"], atGate["forClothesId"]);
        EXPECT_FALSE(model["forClothesId"]["bottomIds"].empty());
    }
    EXPECT_EQ(done["ui"]["txtMoney"], std::to_string(done["registry"]["totalMoney"].get<int>()));
    EXPECT_EQ(Count(done, "level_failed"), 0);
    // The registry keeps the running total shown on screen; the saved Money is still 0 at this
    // point.
    EXPECT_EQ(done["prefs"]["Money"], 0);
}

TEST_F(RunBinaryTest, AFailedRunRetriesTheSameLevelWithoutTheIntroAndAsksForAReviewAgain) {
    // Two seconds without a click give the level's untouched layout, the reference for the layout
    // after the retry.
    const Json fresh = Play(1, 2, {});
    // The first run has to fail before 17 s for the retry button to be there; the second tap
    // starts the new run half a second before the snapshot.
    const Json retried =
        Play(1, 20, {kTap, R"({"t":17,"click":"retryButton"})", R"({"t":19.5,"click":"tapToStart"})"});
    ASSERT_TRUE(retried.is_object());
    EXPECT_EQ(retried["scene"], 1);
    EXPECT_EQ(Count(retried, "level_failed"), 1);
    EXPECT_EQ(Count(retried, "level_started"), 2);
    EXPECT_EQ(retried["review"]["requests"], 2);  // every run-stage start in the second level
    EXPECT_EQ(retried["ui"]["failedPanel"]["shown"], false);
    EXPECT_EQ(retried["ui"]["tapToStart"], false);  // shown at once after the reload, then tapped
    EXPECT_EQ(retried["gameManager"]["move"], true);
    ASSERT_EQ(retried["track"]["models"].size(), fresh["track"]["models"].size());
    // Compared by index, so the reload must restore the order of the models as well as their
    // prices and outfits.
    for (size_t i = 0; i < fresh["track"]["models"].size(); ++i) {
        const Json& a = fresh["track"]["models"][i];
        const Json& b = retried["track"]["models"][i];
        EXPECT_EQ(a["name"], b["name"]);
        EXPECT_EQ(a["value"], b["value"]);
        EXPECT_EQ(a["forClothesId"], b["forClothesId"]);
    }
    EXPECT_EQ(retried["prefs"]["Money"], 0);
}

// Launches the game directly because Play writes only the level, and this save needs diamonds too.
TEST_F(RunBinaryTest, UpgradesShowFromTheSecondLevelAndAPurchaseCountsTheCashUp) {
    TempDir dir;
    const std::string data = dir.path().string();
    for (auto [key, value] : {std::pair{"level", "2"}, {"Diamond", "30"}})
        ASSERT_EQ(RunHemline({"prefs", "set", key, value, "--data-dir", data}, dir).exitCode, 0);
    // The temporary stream is destroyed at the end of the statement, so the script is on disk
    // before the launch.
    std::ofstream(dir / "script.jsonl") << R"({"t":4.8,"click":"upgradeStartingCoin"})" "\n";
    const auto result = RunHemline({"--headless", "--seconds", "5.5", "--data-dir", data, "--script",
                                    (dir / "script.jsonl").string(), "--snapshot", (dir / "snap.json").string()},
                                   dir);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(dir / "snap.json");
    const Json snap = Json::parse(in, nullptr, false);
    // 30 diamonds less a price of 25 leave 5. The click at 4.8 s leaves 0.7 s for the cash counter
    // to reach its final 50.
    EXPECT_EQ(snap["prefs"]["Diamond"], 5);
    EXPECT_EQ(snap["prefs"]["startingMoney"], 50);
    EXPECT_EQ(snap["prefs"]["StartingCoinLevel"], 2);
    EXPECT_EQ(snap["ui"]["txtMoney"], "50");
    EXPECT_EQ(snap["ui"]["diamondTxt"], "5");
    EXPECT_EQ(snap["ui"]["tapToStart"], true);
    for (const Json& button : snap["ui"]["upgradeButtons"]) EXPECT_EQ(button["shown"], true);
}

}  // namespace
