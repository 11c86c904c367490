#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/ContentCopy.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/TextFiles.h"

namespace hl {
namespace {

using Json = nlohmann::json;
using test::Lines;
using test::ReadJson;
using test::ReadText;
using test::RunHemline;
using ::testing::HasSubstr;

// The -1 defaults never reach a test: `ReadRunPassed` hands the struct back only when the whole
// line was read.
struct RunPassed {
    int level = -1;  // as the player sees it
    int hired = -1;
    int cash = -1;
    std::vector<std::pair<int, int>> gates;  // cash on reaching each, price paid
    int drags = -1;
    float score = -1.0f;
    int diamonds = -1;
    int base = -1;
};

// The numbers of a "level L: run passed, N models hired, cash C; cash/price at gates C/P ...;
// dressed in K drags, score S; D diamonds (base B)" line; nothing if the line is otherwise.
std::optional<RunPassed> ReadRunPassed(const std::string& line) {
    RunPassed r;
    int end = 0;
    // sscanf leaves `%n` out of its count, so 3 is returned even when the text after the cash
    // differs. `end` moves off 0 only if the literal up to "gates" matched too.
    if (std::sscanf(line.c_str(), "level %d: run passed, %d models hired, cash %d; cash/price at gates%n", &r.level, &r.hired, &r.cash, &end) != 3 ||
        end == 0)
        return std::nullopt;
    const char* rest = line.c_str() + end;
    // Takes one " C/P" pair per turn and moves on by the length `%n` reports: " 100/40 90/60;
    // dressed" gives (100, 40) and (90, 60), then stops because ';' is no number. `rest` is left
    // at that ';' for the next read.
    for (int cash = 0, price = 0, used = 0; std::sscanf(rest, " %d/%d%n", &cash, &price, &used) == 2; rest += used) r.gates.emplace_back(cash, price);
    end = 0;
    const bool read = std::sscanf(rest, "; dressed in %d drags, score %f; %d diamonds (base %d)%n", &r.drags, &r.score, &r.diamonds, &r.base, &end) == 4;
    // If the closing ")" is missing, `end` is still 0 and `rest[0]` is the ';', so the line is
    // refused. Text after the ")" is refused by the same test.
    if (!read || rest[end] != '\0') return std::nullopt;
    return r;
}

// The error lines the reward's multiplier writes each time it stops ("Stop"); nothing else is expected.
bool OnlyMultiplierStops(const std::string& err) {
    // Empty error output passes as well, since `all_of` is true for an empty range.
    const std::vector<std::string> lines = Lines(err);
    return std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l == "error: Stop"; });
}

// The snapshot must be an object with a "models" array. If two models shared a name, the later one
// would replace the earlier.
std::map<std::string, Json> ModelsByName(const Json& snapshot) {
    std::map<std::string, Json> byName;
    for (const Json& model : snapshot["models"]) byName[model["name"].get<std::string>()] = model;
    return byName;
}

class AutoplayBinaryTest : public ::testing::Test {
protected:
    // `args` is a copy, so the added flags don't reach the caller's list. Two launches given the
    // same `data` would share a save.
    test::ProcessResult Run(std::vector<std::string> args, const test::TempDir& data) {
        args.push_back("--data-dir");
        args.push_back(data.path().string());
        return RunHemline(args, scratch);
    }

    test::TempDir scratch;
};

TEST_F(AutoplayBinaryTest, TheBotPlaysTheFirstLevelWithTheDefaultSaveAndEndsOnTheNextRun) {
    test::TempDir data;
    const auto file = scratch / "autoplay.json";
    const auto r = Run({"--headless", "--autoplay", "--levels", "1", "--snapshot", file.string()}, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(OnlyMultiplierStops(r.err)) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // A failed run prints a line of its own, so a single line also means that the bot passed at
    // the first try.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const std::optional<RunPassed> passed = ReadRunPassed(lines[0]);
    ASSERT_TRUE(passed) << lines[0];
    EXPECT_EQ(passed->level, 1);
    EXPECT_GE(passed->hired, 2);
    EXPECT_EQ(passed->gates.size(), static_cast<size_t>(passed->hired)) << "one hire at each gate of the first level";
    for (const auto& [cash, price] : passed->gates) EXPECT_LT(price, cash) << "a hire needs more cash than the price";
    ASSERT_FALSE(passed->gates.empty());
    EXPECT_LE(passed->gates[0].first, 100) << "from zero cash, the notes before the first gate pay 100";
    EXPECT_GT(passed->diamonds, 0);
    EXPECT_EQ(passed->diamonds, passed->base) << "collected, not multiplied";
    EXPECT_GT(passed->score, 0.0f);
    EXPECT_LE(passed->score, 1.0f);

    const Json snapshot = ReadJson(file);
    ASSERT_TRUE(snapshot.is_object());
    EXPECT_EQ(snapshot["scene"], 1);
    // The saved level counts from 0 while the printed line counts from 1: finishing "level 1"
    // leaves index 1, the second level.
    EXPECT_EQ(snapshot["prefs"]["level"], 1);
    EXPECT_EQ(snapshot["prefs"]["Diamond"], passed->diamonds);
    EXPECT_TRUE(snapshot["registry"]["models"].empty()) << "the show's end empties the registry";
}

// The set-up draws every price and outfit from the shared generator; a bot drawing from it
// too would dress and price the level differently from a run nobody plays.
TEST_F(AutoplayBinaryTest, TheHiredModelsArePricedAndDressedAsInARunNobodyPlays) {
    // Separate directories keep what the bot saves out of the plain launch, so both start from the
    // default save.
    test::TempDir botData, plainData;
    const auto botFile = scratch / "bot.json";
    const auto plainFile = scratch / "plain.json";
    // The bot stands in the dressing room at 24 s of the first level, before its first drag.
    ASSERT_EQ(Run({"--headless", "--autoplay", "--seconds", "24", "--snapshot", botFile.string()}, botData).exitCode, 0);
    ASSERT_EQ(Run({"--headless", "--frames", "10", "--snapshot", plainFile.string()}, plainData).exitCode, 0);
    const Json bot = ReadJson(botFile);
    ASSERT_EQ(bot["scene"], 2) << "the bot's timing moved: pick a moment in the dressing room";
    const std::map<std::string, Json> plain = ModelsByName(ReadJson(plainFile));
    ASSERT_GE(bot["registry"]["models"].size(), 2u);
    const std::map<std::string, Json> hired = ModelsByName(bot);
    // The registry says who was hired; value, outfit and body come from the "models" list of both
    // snapshots, matched by name.
    for (const Json& entry : bot["registry"]["models"]) {
        const std::string name = entry["name"];
        // `at()` throws on an unknown name, so both maps are checked before the comparisons.
        ASSERT_TRUE(plain.count(name) && hired.count(name)) << name;
        EXPECT_EQ(hired.at(name)["value"], plain.at(name)["value"]) << name;
        EXPECT_EQ(hired.at(name)["worn"], plain.at(name)["worn"]) << name;
        EXPECT_EQ(hired.at(name)["body"], plain.at(name)["body"]) << name;
    }
}

// Five whole levels in one launch, each handing on to the next (on short two-gate levels,
// to keep it quick): the save ends on level index 5.
TEST_F(AutoplayBinaryTest, FiveWholeLevelsPlayInOneLaunchAndTheSaveEndsOnLevelFive) {
    // The same level fills both lists of the content copy, so it doesn't matter which entry a
    // level is taken from.
    const Json level = test::ContentCopy::ShortLevel(10, 10);
    const test::ContentCopy content({level, level, level}, {level});
    test::TempDir data;
    const auto file = scratch / "end.json";
    const auto r = Run({"--headless", "--autoplay", "--levels", "5", "--content-dir", content.string(), "--snapshot", file.string()}, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // Five lines for five levels leave no room for a failed run that was retried.
    ASSERT_EQ(lines.size(), 5u) << r.out;
    for (int i = 0; i < 5; ++i) {
        const std::optional<RunPassed> passed = ReadRunPassed(lines[static_cast<size_t>(i)]);
        ASSERT_TRUE(passed) << lines[static_cast<size_t>(i)];
        EXPECT_EQ(passed->level, i + 1);
    }
    const Json snapshot = ReadJson(file);
    ASSERT_TRUE(snapshot.is_object());
    EXPECT_EQ(snapshot["prefs"]["level"], 5);
}

// An interstitial as the dressing room opens freezes the game, the room's intro with it: the
// bot waits out the room in game time, so the room is dressed as when no ad ever shows.
TEST_F(AutoplayBinaryTest, AnInterstitialAsTheRoomOpensLeavesTheDressingAsWithoutAds) {
    const auto level = [this](std::vector<std::string> ads, const test::TempDir& data) {
        std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "1"};
        args.insert(args.end(), ads.begin(), ads.end());
        const auto r = Run(args, data);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        return lines.empty() ? std::optional<RunPassed>() : ReadRunPassed(lines[0]);
    };
    test::TempDir noneData, shownData;
    const std::optional<RunPassed> none = level({"--ads", "none"}, noneData);
    const std::optional<RunPassed> shown = level({"--remote", "first_inter_level=0"}, shownData);
    ASSERT_TRUE(none && shown);
    std::ifstream log(shownData / "analytics.jsonl");
    bool interstitialShown = false;
    for (std::string line; std::getline(log, line);)
        interstitialShown |= line.find(R"("event":"ad_impression")") != std::string::npos &&
                             line.find(R"("ad_unit_name":"interstitial")") != std::string::npos;
    EXPECT_TRUE(interstitialShown);
    EXPECT_EQ(shown->gates, none->gates);
    EXPECT_EQ(shown->drags, none->drags);
    EXPECT_FLOAT_EQ(shown->score, none->score);
}

TEST_F(AutoplayBinaryTest, TheCallersBoundEndsThePlayWithALineSayingSo) {
    test::TempDir data;
    const auto r = Run({"--headless", "--autoplay", "--seconds", "2"}, data);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Reaching the time limit is not an error: the exit code stays 0, and this line is the whole
    // output.
    EXPECT_EQ(r.out, "autoplay: time is up during level 1\n");
}

// The same bot in a real window (under a virtual display): it closes the window when it is done.
// Its long, uneven frames and the window's ad cards (an interstitial after nearly every swap,
// closed by a tap) play the level as a headless run does: the same gates hired, the room
// dressed in the same drags to the same score.
TEST_F(AutoplayBinaryTest, InAWindowTheBotPlaysTheLevelAsHeadlessAndClosesTheWindowWhenDone) {
    const std::vector<std::string> adsOften = {"--remote", "first_inter_level=0", "--remote", "interstitial_freq=1"};
    std::string adsArgs;
    for (const std::string& a : adsOften) adsArgs += " " + a;
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: apt-get install xvfb";
    test::TempDir data;
    const auto out = scratch / "out.txt";
    const auto err = scratch / "err.txt";
    const std::string command = "xvfb-run -a -s '-screen 0 1024x1280x24' env SDL_VIDEODRIVER=x11 '" +
                                std::string(HEMLINE_BINARY) + "' --autoplay" + adsArgs + " --data-dir '" + data.path().string() +
                                "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    const std::string output = ReadText(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output << ReadText(err);
    const std::vector<std::string> lines = Lines(output);
    ASSERT_FALSE(lines.empty());
    const std::optional<RunPassed> window = ReadRunPassed(lines[0]);
    ASSERT_TRUE(window) << output;

    test::TempDir headlessData;
    std::vector<std::string> headlessArgs = {"--headless", "--autoplay", "--levels", "1"};
    headlessArgs.insert(headlessArgs.end(), adsOften.begin(), adsOften.end());
    const auto r = Run(headlessArgs, headlessData);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> headlessLines = Lines(r.out);
    ASSERT_FALSE(headlessLines.empty());
    const std::optional<RunPassed> headless = ReadRunPassed(headlessLines[0]);
    ASSERT_TRUE(headless) << r.out;
    EXPECT_EQ(window->gates, headless->gates) << lines[0] << "\n" << headlessLines[0];
    EXPECT_EQ(window->drags, headless->drags) << lines[0] << "\n" << headlessLines[0];
    EXPECT_FLOAT_EQ(window->score, headless->score) << lines[0] << "\n" << headlessLines[0];
}

TEST_F(AutoplayBinaryTest, AutoplayTakesNoScriptAndLevelsNeedsAutoplay) {
    test::TempDir data;
    // Pairs the arguments with the flag that the error message has to name. A refused launch exits
    // with 2, writes one line to the error output and prints nothing else.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", "--autoplay", "--script", (scratch / "input.jsonl").string()}, "--script"},
        {{"--headless", "--frames", "5", "--levels", "2"}, "--autoplay"},
    };
    for (const auto& [args, named] : cases) {
        const auto r = Run(args, data);
        EXPECT_EQ(r.exitCode, 2) << named;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr(named));
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace hl
