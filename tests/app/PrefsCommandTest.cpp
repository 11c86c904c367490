/*
 * Exercises the command behind "prefs" in-process, with string streams for its output and a
 * temporary directory as the save. The tests run a command, then either run another or open the
 * same directory through Prefs to see what was really stored. Prefs is one process-wide store, so
 * a test that opens it closes it before the next command. The exit codes tell outcomes apart: 0
 * for success, 1 for an absent key or a save that cannot be opened, 2 for a refused value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/PrefsCommand.h"
#include "engine/runtime/Prefs.h"
#include "tests/support/TempDir.h"

namespace hl::app {
namespace {

// A text counts as an integer when it fits 32 bits and would print back exactly as typed.
// 2147483648 is one past the largest int, while "05", "+5" and "-0" would come back as "5", "5"
// and "0".
TEST(PrefsCommandTest, OnlyCanonicalIntegerTextsAreIntegers) {
    const std::pair<const char*, bool> cases[] = {
        {"5", true},      {"0", true},           {"-12", true},         {"2147483647", true},  {"-2147483648", true},
        {"2147483648", false}, {"638400000000000000", false}, {"05", false}, {"+5", false}, {"-0", false},
        {"5.0", false},   {"", false},           {" 5", false},         {"5 ", false},         {"five", false},
        {"0x10", false},  {"1e3", false},        {"-", false},
    };
    for (const auto& [text, integer] : cases) EXPECT_EQ(PrefsCommand::IsIntegerText(text), integer) << "\"" << text << "\"";
}

TEST(PrefsCommandTest, SetGetListDelete) {
    test::TempDir dir;
    // Each call gets fresh streams, so what is compared is the output of that one command. The
    // returned tuple holds exit code, output and errors in that order.
    auto run = [&](PrefsRequest::Action action, std::string key = "", std::string value = "") {
        std::ostringstream out, err;
        const int code = PrefsCommand::Run({action, std::move(key), std::move(value)}, dir.path(), out, err);
        return std::make_tuple(code, out.str(), err.str());
    };
    EXPECT_EQ(std::get<0>(run(PrefsRequest::Action::Set, "Diamond", "5")), 0);
    EXPECT_EQ(std::get<0>(run(PrefsRequest::Action::Set, "name", "05")), 0);
    EXPECT_EQ(run(PrefsRequest::Action::Get, "Diamond"), std::make_tuple(0, std::string("5\n"), std::string()));
    EXPECT_EQ(std::get<1>(run(PrefsRequest::Action::List)), "Diamond=5\nname=05\n");

    // Reading through Prefs shows the stored types, which the listing hides: "5" became an int,
    // while "05" stayed a string because converting it would lose the zero.
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetInt("Diamond"), 5);
    EXPECT_EQ(Prefs::GetString("name"), "05") << "leading zeros are kept as typed";
    Prefs::Close();

    EXPECT_EQ(std::get<0>(run(PrefsRequest::Action::Delete, "Diamond")), 0);
    EXPECT_EQ(std::get<0>(run(PrefsRequest::Action::Delete, "Diamond")), 0) << "deleting an absent key is not an error";
    const auto [code, out, err] = run(PrefsRequest::Action::Get, "Diamond");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Diamond"), std::string::npos);
}

// What a value may be depends on its key: some keys take a 32-bit integer, the two "Last..." keys
// take a non-negative tick count kept as text, and an unknown key takes anything. All rows share
// one save, so a refused row must also leave earlier values alone.
TEST(PrefsCommandTest, AValueTheGameCouldNotReadUnderItsKeyIsRefused) {
    test::TempDir dir;
    struct Case {
        const char* key;
        const char* value;
        int exitCode;
        const char* stored;  // as listed afterwards; null when nothing is stored
    };
    const Case cases[] = {
        {"level", "abc", 2, nullptr},
        {"Diamond", "1.5", 2, nullptr},
        {"startingMoney", "2147483648", 2, nullptr},
        {"StartingCoinLevel", "05", 2, nullptr},
        {"level", "7", 0, "7"},
        {"LastIncomeCheckTime", "yesterday", 2, nullptr},
        {"LastIncomeCheckTime", "-5", 2, nullptr},
        {"LastIncomeCheckTime", "5", 0, "5"},  // a tick count, stored as the text the game reads
        {"LastInterstitialSeconds", "638400000000000000", 0, "638400000000000000"},
        {"anything", "abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        std::ostringstream out, err;
        EXPECT_EQ(PrefsCommand::Run({PrefsRequest::Action::Set, c.key, c.value}, dir.path(), out, err), c.exitCode);
        ASSERT_TRUE(Prefs::Open(dir.path()));
        if (c.exitCode != 0) {
            const std::string error = err.str();
            EXPECT_NE(error.find(c.key), std::string::npos) << error;
            EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
            // True only if the key exists and holds the refused text, so an absent key and an
            // older value both pass.
            EXPECT_FALSE(Prefs::HasKey(c.key) && Prefs::GetString(c.key) == c.value);
        } else if (std::string_view(c.key).starts_with("Last")) {
            // Compared as text even when it looks like an int: "5" is an integer text, yet under
            // this key it must not be stored as a number.
            EXPECT_EQ(Prefs::GetString(c.key), c.stored);
        } else if (PrefsCommand::IsIntegerText(c.value)) {
            // An integer value is read back as an int and printed again, so "7" must survive the
            // trip through 7.
            EXPECT_EQ(std::to_string(Prefs::GetInt(c.key)), c.stored);
        } else {
            EXPECT_EQ(Prefs::GetString(c.key), c.stored);
        }
        Prefs::Close();
    }
}

TEST(PrefsCommandTest, ASaveThatCannotBeMadeIsAFailureNotASilentSuccess) {
    test::TempDir dir;
    // A plain file stands where the data directory should be, so no save can be opened beneath
    // that path.
    std::ofstream(dir / "file") << "in the way";
    std::ostringstream out, err;
    EXPECT_EQ(PrefsCommand::Run({PrefsRequest::Action::Set, "Diamond", "5"}, dir / "file", out, err), 1);
    EXPECT_NE(err.str().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace hl::app
