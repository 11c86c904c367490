#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HemlineProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

using hl::test::Lines;
using hl::test::ReadJson;
using hl::test::RunHemline;
using hl::test::TempDir;
using Json = nlohmann::json;

namespace {

// Two whole levels in one launch, played by a script through the real controls: the
// first run straight ahead after the intro, the second steered onto the left-hand
// models; in each dressing room a press (which brings the done button) and done; on
// each reward panel collect once it has appeared. A save with starting cash lets the
// second run afford the models it walks into. The run stops on the third level's prompt.
constexpr const char* kScript[] = {
    R"({"t":4.5,"click":"tapToStart"})",
    R"({"t":26,"down":[540,300]})",
    R"({"t":26.1,"up":true})",
    R"({"t":29,"click":"doneBtn"})",
    R"({"t":46.5,"click":"collectButton"})",
    // The second run has no intro: its prompt takes the tap as soon as the cover is off.
    R"({"t":50.5,"click":"tapToStart"})",
    R"({"t":51,"down":[540,1500]})",
    R"({"t":51.1,"move":[300,1500]})",
    R"({"t":51.2,"move":[60,1500]})",
    R"({"t":51.4,"up":true})",
    R"({"t":77,"down":[540,300]})",
    R"({"t":77.1,"up":true})",
    R"({"t":80,"click":"doneBtn"})",
    R"({"t":97.6,"click":"collectButton"})",
};
constexpr const char* kEndSeconds = "101.5";

// An event as "backend event level" (the level of the maker's and the social log's events).
std::string Describe(const Json& e) {
    std::string out = e["backend"].get<std::string>() + " " + e["event"].get<std::string>();
    const Json& params = e["params"];
    if (params.contains("level")) out += " " + params["level"].dump();
    if (params.contains("Level")) out += " " + params["Level"].dump();
    return out;
}

TEST(LevelLoopBinaryTest, TwoScriptedLevelsPlayThroughToTheThirdLevelsPromptWithEachEventOnce) {
    TempDir dir;
    const std::string data = dir.path().string();
    ASSERT_EQ(RunHemline({"prefs", "set", "startingMoney", "500", "--data-dir", data}, dir).exitCode, 0);
    {
        std::ofstream script(dir / "script.jsonl");
        for (const char* line : kScript) script << line << "\n";
    }
    const auto result = RunHemline({"--headless", "--seconds", kEndSeconds, "--data-dir", data, "--script",
                                    (dir / "script.jsonl").string(), "--snapshot", (dir / "snap.json").string()},
                                   dir);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const std::string& line : Lines(result.err)) EXPECT_EQ(line, "error: Stop") << "only the multiplier's stops";
    const Json snap = ReadJson(dir / "snap.json");
    ASSERT_TRUE(snap.is_object());

    EXPECT_EQ(snap["scene"], 1);
    EXPECT_EQ(snap["prefs"]["level"], 2);
    EXPECT_EQ(snap["ui"]["txtLevel"], "Level 3");
    EXPECT_EQ(snap["ui"]["tapToStart"], true);
    EXPECT_EQ(snap["prefs"]["Money"], 0);
    EXPECT_GT(snap["prefs"]["Diamond"].get<int>(), 0);
    EXPECT_EQ(snap["ui"]["diamondTxt"], snap["prefs"]["Diamond"].dump());
    EXPECT_TRUE(snap["registry"]["models"].empty());

    std::vector<std::string> flow;
    for (const Json& e : snap["events"])
        if (e["backend"] != "general") flow.push_back(Describe(e));
    EXPECT_EQ(flow, (std::vector<std::string>{"maker level_started 1", "maker level_completed 1",
                                              "social Level Completed 1", "maker level_started 2",
                                              "maker level_completed 2", "social Level Completed 2",
                                              "maker level_started 3"}));
}

}  // namespace
