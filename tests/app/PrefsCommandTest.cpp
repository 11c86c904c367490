#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "app/PrefsCommand.h"
#include "engine/runtime/Prefs.h"
#include "tests/support/TempDir.h"

namespace hl::app {
namespace {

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
    auto run = [&](PrefsRequest::Action action, std::string key = "", std::string value = "") {
        std::ostringstream out, err;
        const int code = PrefsCommand::Run({action, std::move(key), std::move(value)}, dir.path(), out, err);
        return std::make_tuple(code, out.str(), err.str());
    };
    EXPECT_EQ(std::get<0>(run(PrefsRequest::Action::Set, "Diamond", "5")), 0);
    EXPECT_EQ(std::get<0>(run(PrefsRequest::Action::Set, "name", "05")), 0);
    EXPECT_EQ(run(PrefsRequest::Action::Get, "Diamond"), std::make_tuple(0, std::string("5\n"), std::string()));
    EXPECT_EQ(std::get<1>(run(PrefsRequest::Action::List)), "Diamond=5\nname=05\n");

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

TEST(PrefsCommandTest, ASaveThatCannotBeMadeIsAFailureNotASilentSuccess) {
    test::TempDir dir;
    std::ofstream(dir / "file") << "in the way";
    std::ostringstream out, err;
    EXPECT_EQ(PrefsCommand::Run({PrefsRequest::Action::Set, "Diamond", "5"}, dir / "file", out, err), 1);
    EXPECT_NE(err.str().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace hl::app
