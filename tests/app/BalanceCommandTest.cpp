#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BalanceCommand.h"
#include "engine/runtime/ContentFolder.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/TempDir.h"

namespace hl::app {
namespace {

using ::testing::HasSubstr;

struct ReadCase {
    const char* name;
    const char* output;
    bool passed;
    int attempts, hired, cash, diamonds;
    std::optional<float> score;
    const char* failedAt;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class BalanceReadRunTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BalanceReadRunTest, ReadsTheBotsSummaryLines) {
    const ReadCase& c = GetParam();
    const BalanceRun run = BalanceCommand::ReadRun(c.output);
    EXPECT_EQ(run.passed, c.passed);
    EXPECT_EQ(run.attempts, c.attempts);
    EXPECT_EQ(run.hired, c.hired);
    EXPECT_EQ(run.cash, c.cash);
    EXPECT_EQ(run.diamonds, c.diamonds);
    EXPECT_EQ(run.dressingScore, c.score);
    EXPECT_EQ(run.failedAt, c.failedAt);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, BalanceReadRunTest,
    ::testing::Values(
        ReadCase{"a whole level", "level 3: run passed, 3 models hired, cash 231; dressed in 2 drags, score 0.75; 40 diamonds\n",
                 true, 1, 3, 231, 40, 0.75f, ""},
        ReadCase{"passed after a retry",
                 "level 1: failed at a gate, retrying\nlevel 1: run passed, 2 models hired, cash 12; dressed in 0 drags, score 1.00; 5 diamonds claimed; 1 upgrades bought\n",
                 true, 2, 2, 12, 5, 1.0f, ""},
        ReadCase{"no runway to go on to",
                 "level 1: run passed, 2 models hired, cash 80\nautoplay: stopping at level 1: the runway stage cannot be played yet\n",
                 true, 1, 2, 80, 0, std::nullopt, ""},
        ReadCase{"failed every run",
                 "level 1: failed at a gate, retrying\nlevel 1: failed at a gate\nautoplay: stopping at level 1: failed 2 runs\n",
                 false, 2, 0, 0, 0, std::nullopt, "stopping at level 1: failed 2 runs"},
        ReadCase{"no output", "", false, 0, 0, 0, 0, std::nullopt, ""}));

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game's content with the first level's gates priced out of reach: that level fails,
// the second plays as shipped. Two levels, one run each, in parallel child processes.
TEST(BalanceCommandTest, AnUnaffordableGateShowsAsAFailingRowBesideAPassingOne) {
    test::TempDir content, out, scratch;
    const std::filesystem::path shipped = ContentFolder::Find(ContentFolder::Setting::OfThisProcess({}));
    std::filesystem::copy(shipped, content.path(), std::filesystem::copy_options::recursive);
    const auto levelsFile = content / "data/levels.json";
    nlohmann::json levels = nlohmann::json::parse(ReadText(levelsFile));
    levels["allLevels"][0]["gateMoneyMinValue"] = 1000000;
    std::ofstream(levelsFile) << levels.dump();

    const auto r = test::RunHemline({"balance", "--levels", "2", "--runs", "1", "--out", out.path().string(), "--content-dir",
                                     content.path().string()},
                                    scratch);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("balance: 2 of 2 runs"));

    const std::vector<std::string> table = Lines(r.out);
    ASSERT_EQ(table.size(), 4u) << r.out;
    EXPECT_THAT(table[0], HasSubstr("| level | pass rate |"));
    EXPECT_THAT(table[2], HasSubstr("| 0 **FAILS** | 0.00 |"));
    EXPECT_THAT(table[2], HasSubstr("failed"));
    EXPECT_THAT(table[3], HasSubstr("| 1 | 1.00 |"));

    const std::vector<std::string> csv = Lines(ReadText(out / "balance.csv"));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], "level,runs,pass_rate,runs_to_pass,cash_after_gates,models_hired,dressing_score,diamonds,play_seconds,fails_at");
    EXPECT_THAT(csv[1], ::testing::StartsWith("0,1,0.00,"));
    EXPECT_THAT(csv[2], ::testing::StartsWith("1,1,1.00,"));

    const std::string html = ReadText(out / "balance.html");
    EXPECT_THAT(html, HasSubstr("<svg class=\"plot\""));
    EXPECT_THAT(html, HasSubstr("fill=\"#d62728\"")) << "the failing level's bars are red";
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(BalanceCommandTest, BadArgumentsAreNamed) {
    test::TempDir scratch;
    for (const auto& [args, named] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"balance", "--levels", "0"}, "--levels"},
             {{"balance", "--runs", "0"}, "--runs"},
             {{"balance", "--headless"}, "--headless"}}) {
        const auto r = test::RunHemline(args, scratch);
        EXPECT_EQ(r.exitCode, 2) << named;
        EXPECT_THAT(r.err, HasSubstr(named));
    }
}

}  // namespace
}  // namespace hl::app
