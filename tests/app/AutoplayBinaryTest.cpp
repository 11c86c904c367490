/*
 * Runs the game as a separate process in its headless autoplay mode and checks the exit code, the
 * printed lines and the JSON snapshot. The tests hand a data folder to the fixture's Run, and the
 * one that compares two plays uses two folders, so neither play sees the other's save. Snapshots
 * go to the fixture's scratch folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/HemlineProcess.h"

namespace hl {
namespace {

using Json = nlohmann::json;
using test::RunHemline;
using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// With exceptions turned off, a missing or malformed file gives a discarded value instead of
// throwing, and the tests' own assertions have to catch it.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// Keyed by name, so two snapshots can be compared whatever order they list their models in; if a
// name occurs twice, the later model wins.
std::map<std::string, Json> ModelsByName(const Json& snapshot) {
    std::map<std::string, Json> byName;
    for (const Json& model : snapshot["models"]) byName[model["name"].get<std::string>()] = model;
    return byName;
}

class AutoplayBinaryTest : public ::testing::Test {
protected:
    test::ProcessResult Run(std::vector<std::string> args, const test::TempDir& data) {
        args.push_back("--data-dir");
        args.push_back(data.path().string());
        return RunHemline(args, scratch);
    }

    test::TempDir scratch;
};

TEST_F(AutoplayBinaryTest, TheBotPassesTheFirstRunWithTheDefaultSaveAndStopsWhereThePlayEnds) {
    test::TempDir data;
    const auto file = scratch / "autoplay.json";
    const auto r = Run({"--headless", "--autoplay", "--levels", "3", "--snapshot", file.string()}, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // Three levels were asked for, but the play ends inside the first: one line for the passed run
    // and one for the stop.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Parsed without std::regex: GCC 12 at -O2 warns inside <regex> and warnings are errors.
    unsigned hired = 0, cash = 0;
    int consumed = 0;
    // sscanf returns the number of %u conversions, here 2; %n is not counted and only stores how
    // many characters were matched. Comparing that with the line's length below rejects any
    // trailing text.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "level 1: run passed, %u models hired, cash %u%n", &hired, &cash, &consumed), 2)
        << lines[0];
    EXPECT_EQ(static_cast<size_t>(consumed), lines[0].size()) << lines[0];
    EXPECT_EQ(lines[1], "autoplay: stopping at level 1: the dressing stage cannot be played yet");

    const Json snapshot = ReadJson(file);
    ASSERT_TRUE(snapshot.is_object());
    EXPECT_EQ(snapshot["scene"], 2);
    const Json& registry = snapshot["registry"];
    EXPECT_GE(registry["models"].size(), 2u);
    // The summary line and the snapshot must tell the same story about the models hired and the
    // cash left.
    EXPECT_EQ(registry["models"].size(), hired);
    EXPECT_EQ(registry["totalMoney"].get<unsigned>(), cash);
    for (const Json& model : registry["models"]) EXPECT_TRUE(model["underRegistry"]) << model["name"];
}

// The set-up draws every price and outfit from the shared generator; a bot drawing from it
// too would dress and price the level differently from a run nobody plays.
TEST_F(AutoplayBinaryTest, TheHiredModelsArePricedAndDressedAsInARunNobodyPlays) {
    test::TempDir botData, plainData;
    const auto botFile = scratch / "bot.json";
    const auto plainFile = scratch / "plain.json";
    ASSERT_EQ(Run({"--headless", "--autoplay", "--snapshot", botFile.string()}, botData).exitCode, 0);
    ASSERT_EQ(Run({"--headless", "--frames", "10", "--snapshot", plainFile.string()}, plainData).exitCode, 0);
    const Json bot = ReadJson(botFile);
    const std::map<std::string, Json> plain = ModelsByName(ReadJson(plainFile));
    ASSERT_GE(bot["registry"]["models"].size(), 2u);
    const std::map<std::string, Json> hired = ModelsByName(bot);
    // The registry only says who was hired; price, outfit and body are compared through the
    // top-level model lists of the two snapshots.
    for (const Json& entry : bot["registry"]["models"]) {
        const std::string name = entry["name"];
        // An assertion rather than an expectation, because at() below would throw on a missing
        // name.
        ASSERT_TRUE(plain.count(name) && hired.count(name)) << name;
        EXPECT_EQ(hired.at(name)["value"], plain.at(name)["value"]) << name;
        EXPECT_EQ(hired.at(name)["worn"], plain.at(name)["worn"]) << name;
        EXPECT_EQ(hired.at(name)["body"], plain.at(name)["body"]) << name;
    }
}

TEST_F(AutoplayBinaryTest, TheCallersBoundEndsThePlayWithALineSayingSo) {
    test::TempDir data;
    const auto r = Run({"--headless", "--autoplay", "--seconds", "2"}, data);
    // Running out of time is a normal end, not a failure.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "autoplay: time is up during level 1\n");
}

TEST_F(AutoplayBinaryTest, AutoplayNeedsTheHeadlessLoopAndNoScript) {
    test::TempDir data;
    // Each case pairs its arguments with the option the error must name: the missing one in the
    // first and third cases, the conflicting one in the second.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--autoplay"}, "--headless"},
        {{"--headless", "--autoplay", "--script", (scratch / "input.jsonl").string()}, "--script"},
        {{"--headless", "--frames", "5", "--levels", "2"}, "--autoplay"},
    };
    for (const auto& [args, named] : cases) {
        const auto r = Run(args, data);
        // Refused arguments give exit code 2, a single line on stderr and nothing on stdout.
        EXPECT_EQ(r.exitCode, 2) << named;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr(named));
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace hl
