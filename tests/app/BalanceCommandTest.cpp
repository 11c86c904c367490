/*
 * Tests the balance command at two levels: the reader that turns the bot's printed lines into a
 * BalanceRun, and the whole program run as a separate process. The reader is checked on fixed
 * texts, one case per kind of outcome. The process tests play small made-up levels, then compare
 * the printed table, the CSV and the HTML page with each other and with the bot played alone,
 * whose output goes through the same reader. The last tests cover refused arguments and an output
 * folder that cannot be created, told apart by exit code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BalanceRun.h"
#include "tests/support/ContentCopy.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace hl::app {
namespace {

using test::Lines;
using test::ReadText;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// One text as the bot prints it, with the value expected in each field read from it. The score is
// empty when no dressing line was reached, which is different from a score of 0.
struct ReadCase {
    const char* name;
    const char* output;
    bool passed;
    int attempts, hired, cash, diamonds, baseDiamonds;
    bool claimed;
    std::vector<GateVisit> gates;
    std::optional<float> score;
    const char* failedAt;
};

// GoogleTest finds this by the argument's type and prints the case's name on a failure instead of
// the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class BalanceReadRunTest : public ::testing::TestWithParam<ReadCase> {};

// Each field has its own EXPECT, so a broken case lists all its wrong fields at once. The scores
// used are 0.5, 0.75 and 1, which a float holds exactly, so plain equality works.
TEST_P(BalanceReadRunTest, ReadsTheBotsSummaryLines) {
    const ReadCase& c = GetParam();
    const BalanceRun run = BalanceRun::Read(c.output);
    EXPECT_EQ(run.passed, c.passed);
    EXPECT_EQ(run.attempts, c.attempts);
    EXPECT_EQ(run.hired, c.hired);
    EXPECT_EQ(run.cash, c.cash);
    EXPECT_EQ(run.diamonds, c.diamonds);
    EXPECT_EQ(run.baseDiamonds, c.baseDiamonds);
    EXPECT_EQ(run.claimed, c.claimed);
    EXPECT_EQ(run.gates, c.gates);
    EXPECT_EQ(run.dressingScore, c.score);
    EXPECT_EQ(run.failedAt, c.failedAt);
}

// Rules the cases pin down: each failed or passed run line is one attempt, and a later run
// replaces the gates of an earlier one, so the retry case keeps 100/88 and drops 100/60 40/45.
// Without a base amount the base equals the diamonds paid (7 and 7). A stop line makes the level
// not passed even after a passed run, while hired and cash stay as read. A failure at a gate is
// worded from the last visit, 90 against 150; a failure at the end leaves the hired count at 0.
INSTANTIATE_TEST_SUITE_P(
    Outputs, BalanceReadRunTest,
    ::testing::Values(
        ReadCase{"a whole level",
                 "level 3: run passed, 3 models hired, cash 231; cash/price at gates 100/95 105/70 135/99; dressed in 2 drags, score 0.75; "
                 "40 diamonds (base 40)\n",
                 true, 1, 3, 231, 40, 40, false, {{100, 95}, {105, 70}, {135, 99}}, 0.75f, ""},
        ReadCase{"claimed after a retry at a gate",
                 "level 1: failed at gate 2; cash/price at gates 100/60 40/45, retrying\n"
                 "level 1: run passed, 1 model hired, cash 12; cash/price at gates 100/88; dressed in 0 drags, score 1.00; "
                 "15 diamonds (base 5) claimed; 1 upgrades bought\n",
                 true, 2, 1, 12, 15, 5, true, {{100, 88}}, 1.0f, ""},
        ReadCase{"a line without gates or base", "level 1: run passed, 2 models hired, cash 80; dressed in 3 drags, score 0.50; 7 diamonds\n",
                 true, 1, 2, 80, 7, 7, false, {}, 0.5f, ""},
        ReadCase{"no runway to go on to",
                 "level 1: run passed, 2 models hired, cash 80\nautoplay: stopping at level 1: the runway stage cannot be played yet\n",
                 false, 1, 2, 80, 0, 0, false, {}, std::nullopt, "the runway stage cannot be played yet"},
        ReadCase{"failed every run at a gate",
                 "level 2: failed at gate 1; cash/price at gates 100/150, retrying\nlevel 2: failed at gate 1; cash/price at gates 90/150\n"
                 "autoplay: stopping at level 2: failed 2 runs\n",
                 false, 2, 0, 0, 0, 0, false, {{90, 150}}, std::nullopt, "gate 1: cash 90, price 150"},
        ReadCase{"failed at the end",
                 "level 1: failed at the end with 1 model hired; cash/price at gates 100/60\nautoplay: stopping at level 1: failed 1 runs\n",
                 false, 1, 0, 0, 0, 0, false, {{100, 60}}, std::nullopt, "the end with 1 model hired"},
        ReadCase{"no output", "", false, 0, 0, 0, 0, 0, false, {}, std::nullopt, ""}));

// The cells of one CSV line (quoted cells hold no quotes here).
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    // Inside quotes a comma belongs to the cell: a,"b,c" gives a and b,c. The quotes themselves
    // are dropped.
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) cells.push_back(cell), cell.clear();
        else cell += c;
    }
    // The last cell has no comma after it, so it is added here; a line ending in a comma therefore
    // yields an empty last cell.
    cells.push_back(cell);
    return cells;
}

// Short two-gate levels; the second prices its models at 150, more than the 100 the
// notes before its first gate pay.
class BalanceFixture : public ::testing::Test {
protected:
    // Levels count from 0, so the costly one is level 1, the second of the two levels played
    // below.
    test::ContentCopy content{{test::ContentCopy::ShortLevel(10, 10), test::ContentCopy::ShortLevel(150, 1), test::ContentCopy::ShortLevel(10, 10)},
                              {test::ContentCopy::ShortLevel(10, 10)}};
    test::TempDir out, scratch;
};

TEST_F(BalanceFixture, AnUnaffordableGateIsARedRowNamingTheGateAndTheTableAgreesWithTheBot) {
    const auto r = test::RunHemline({"balance", "--levels", "2", "--runs", "1", "--out", out.path().string(), "--content-dir",
                                     content.string()},
                                    scratch);
    // A level the bot cannot pass is a result to report, not an error of the command, so the exit
    // code is still 0.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("balance: 2 of 2 runs"));

    const std::vector<std::string> table = Lines(r.out);
    // Heading, separator and one row for each of the two levels. Asserted, not just expected,
    // because the lines are indexed next.
    ASSERT_EQ(table.size(), 4u) << r.out;
    EXPECT_THAT(table[0], HasSubstr("| level | runs | pass rate |"));
    EXPECT_THAT(table[2], HasSubstr("| 0 | 1 | 1.00 |"));
    EXPECT_THAT(table[3], HasSubstr("| 1 🔴 **FAILS** | 1 | 0.00 |"));
    EXPECT_THAT(table[3], HasSubstr("| gate 1: cash 100, price 150 |"));

    const std::vector<std::string> csv = Lines(ReadText(out / "balance.csv"));
    // The heading line and two level rows.
    ASSERT_EQ(csv.size(), 3u);
    const std::vector<std::string> head = Cells(csv[0]);
    // Looks a column up by its heading, so the checks survive a change in column order. Row 0 is
    // the line after the heading. An unknown column is reported and gives an empty text instead of
    // reading past the end.
    const auto cell = [&](int row, const std::string& column) {
        const auto at = std::find(head.begin(), head.end(), column);
        EXPECT_NE(at, head.end()) << column;
        const std::vector<std::string> cells = Cells(csv[static_cast<size_t>(row) + 1]);
        return at == head.end() ? std::string() : cells.at(static_cast<size_t>(at - head.begin()));
    };
    EXPECT_EQ(cell(0, "fails"), "no");
    EXPECT_EQ(cell(1, "fails"), "yes");
    EXPECT_EQ(cell(1, "fails_at"), "gate 1: cash 100, price 150");
    // One number only: the run stopped at the first gate, so the second was not visited.
    EXPECT_EQ(cell(1, "cash_at_gates"), "100");
    EXPECT_EQ(cell(1, "gate_prices"), "150");

    // The same level played by the bot alone, from a fresh save, says what the row says.
    test::TempDir data;
    // One level here means level 0, the row that passed. Its own data folder keeps any saved
    // progress out of the comparison.
    const auto bot = test::RunHemline({"--headless", "--autoplay", "--levels", "1", "--content-dir", content.string(), "--data-dir",
                                       data.path().string()},
                                      scratch);
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    const BalanceRun alone = BalanceRun::Read(bot.out);
    ASSERT_TRUE(alone.passed) << bot.out;
    // Both gates are indexed below, so a shorter list has to stop the test here.
    ASSERT_EQ(alone.gates.size(), 2u) << bot.out;
    EXPECT_EQ(cell(0, "cash_at_gates"), std::to_string(alone.gates[0].cash) + " " + std::to_string(alone.gates[1].cash));
    EXPECT_EQ(cell(0, "gate_prices"), std::to_string(alone.gates[0].price) + " " + std::to_string(alone.gates[1].price));
    EXPECT_EQ(cell(0, "cash_after_gates"), std::to_string(alone.cash));
    // The table's figures for a level carry one decimal; with a single run the value is whole, so
    // 2 hired reads 2.0.
    EXPECT_EQ(cell(0, "models_hired"), std::to_string(alone.hired) + ".0");
    char score[16];
    // Two decimals, as in the CSV. A missing score prints as -1.00, which cannot match a score
    // from 0 to 1.
    std::snprintf(score, sizeof score, "%.2f", alone.dressingScore.value_or(-1.0f));
    EXPECT_EQ(cell(0, "dressing_score"), score);
    EXPECT_EQ(cell(0, "diamonds_base"), std::to_string(alone.baseDiamonds) + ".0");
    EXPECT_EQ(cell(0, "diamonds_paid"), std::to_string(alone.diamonds) + ".0");

    const std::string html = ReadText(out / "balance.html");
    // The page has to work as plain markup, with no script in it.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_THAT(html, HasSubstr("<tr class=\"fails\"><td>1</td>"));
    EXPECT_THAT(html, HasSubstr("level 1 fails: gate 1: cash 100, price 150"));
}

// Each refused call has to exit with 2 and name the option at fault in its error text. The last
// case shows that a switch the bot accepts alone is refused together with balance.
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

TEST(BalanceCommandTest, AnOutFolderThatCannotBeMadeFailsBeforeAnyPlay) {
    test::TempDir scratch;
    // A plain file stands where the out folder's parent should be, so creating the folder fails
    // whatever the user's rights. The unnamed stream closes at the end of the statement, before
    // the process starts.
    std::ofstream(scratch / "file") << "x";
    const auto r = test::RunHemline({"balance", "--levels", "1", "--runs", "1", "--out", (scratch / "file" / "out").string()}, scratch);
    // Exit code 1, apart from the 2 given for bad arguments: the call was well formed but could
    // not be carried out.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot create the out folder"));
    // The progress line of a finished run is absent, which shows the folder is tried before time
    // is spent on playing.
    EXPECT_EQ(r.err.find("balance: 1 of 1"), std::string::npos);
}

}  // namespace
}  // namespace hl::app
