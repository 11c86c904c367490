/*
 * Checks where a configuration value comes from: a launch override first, then the loaded file,
 * then the default passed by the caller. Tests write a file into a temporary folder, load it and
 * look values up by type. A value that cannot be used must give the default and a warning, so many
 * tests also count captured log lines. Loading replaces the file's values, and Clear drops them.
 */
#include "engine/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/services/LaunchOptions.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using hl::test::TempDir;

using hl::LaunchOptions;
using hl::RemoteConfig;

namespace {

class RemoteConfigTest : public hl::test::FreshProcess {
protected:
    // The stream is a temporary, so it is flushed and closed when the statement ends, before a
    // test calls Load. Writing again replaces the earlier text.
    void WriteConfig(const std::string& text) { std::ofstream(dir.path() / RemoteConfig::kFileName) << text; }

    TempDir dir;
};

TEST_F(RemoteConfigTest, EveryLookUpGivesItsDefaultBeforeLoading) {
    EXPECT_EQ(RemoteConfig::GetInt("interstitial_freq", 30), 30);
    EXPECT_TRUE(RemoteConfig::GetBool("ads_enabled", true));
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("movement_speed", 2.8f), 2.8f);
}

TEST_F(RemoteConfigTest, AMissingFileIsNoErrorAndGivesDefaults) {
    LogCapture log;
    RemoteConfig::Load(dir.path());
    EXPECT_EQ(RemoteConfig::GetInt("interstitial_freq", 30), 30);
    // An absent file is a normal state and stays silent, unlike one that is there but cannot be
    // read or parsed.
    EXPECT_EQ(log.lineCount(), 0);
}

TEST_F(RemoteConfigTest, FileValuesAnswerByKeyAndType) {
    WriteConfig(R"({"freq": 45, "whole_float": 12.0, "on": false, "speed": 3.25, "name": "x"})");
    RemoteConfig::Load(dir.path());
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 45);
    // A number written with a fraction part still counts as an integer if it is whole; 2.5 is
    // refused in the wrong-type cases below.
    EXPECT_EQ(RemoteConfig::GetInt("whole_float", 0), 12);
    EXPECT_FALSE(RemoteConfig::GetBool("on", true));
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("speed", 2.8f), 3.25f);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("freq", 0.0f), 45.0f);  // an integer is a number too
    EXPECT_EQ(RemoteConfig::GetInt("absent", 7), 7);
}

struct WrongTypeCase {
    const char* json;  // value of "k"
    enum { Int, Bool, Float } lookUp;
};

TEST_F(RemoteConfigTest, AWrongTypeWarnsOnceNamingFileAndKeyAndGivesTheDefault) {
    // 4000000000 is an integer but above 2147483647, the largest 32-bit int. Numbers and booleans
    // do not stand in for each other, and null is a wrong type, not an absent key, so it warns.
    const WrongTypeCase cases[] = {
        {"\"30\"", WrongTypeCase::Int}, {"2.5", WrongTypeCase::Int}, {"4000000000", WrongTypeCase::Int},
        {"true", WrongTypeCase::Int},   {"1", WrongTypeCase::Bool},  {"\"true\"", WrongTypeCase::Bool},
        {"\"fast\"", WrongTypeCase::Float}, {"[1]", WrongTypeCase::Float}, {"null", WrongTypeCase::Float},
    };
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.json);
        WriteConfig(std::string(R"({"k": )") + c.json + "}");
        // The cases share the key "k" and each expects its own warning, so loading must also
        // forget which keys have been warned about.
        RemoteConfig::Load(dir.path());
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            switch (c.lookUp) {
                case WrongTypeCase::Int: EXPECT_EQ(RemoteConfig::GetInt("k", 5), 5); break;
                case WrongTypeCase::Bool: EXPECT_TRUE(RemoteConfig::GetBool("k", true)); break;
                case WrongTypeCase::Float: EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("k", 1.5f), 1.5f); break;
            }
        }
        EXPECT_EQ(log.lineCount(), 1);
        EXPECT_NE(log.text().find("remote_config.json"), std::string::npos);
        EXPECT_NE(log.text().find("\"k\""), std::string::npos);
    }
}

TEST_F(RemoteConfigTest, AFileThatDoesNotParseWarnsOnceAndGivesDefaults) {
    // The brackets balance, so nesting depth is the only thing wrong with this text. It has to end
    // in a warning, not in a parser that runs out of stack.
    const std::string deep = "{\"freq\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Among the others, [1, 2] is valid JSON but not an object with keys, and 1e400 is beyond the
    // largest double, about 1.8e308.
    for (const std::string& text : {std::string("{\"freq\": 45,"), std::string("[1, 2]"), std::string(), std::string("\xff\xfe"),
                                    std::string("{\"freq\": 1e400}"), deep}) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteConfig(text);
        // The capture starts before Load because the warning comes from loading here, not from a
        // look-up.
        LogCapture log;
        RemoteConfig::Load(dir.path());
        EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 30);
        EXPECT_EQ(log.lineCount(), 1);
        EXPECT_NE(log.text().find("remote_config.json"), std::string::npos);
    }
}

TEST_F(RemoteConfigTest, AFolderInThePlaceOfTheFileWarnsAndGivesDefaults) {
    std::filesystem::create_directory(dir.path() / RemoteConfig::kFileName);
    LogCapture log;
    RemoteConfig::Load(dir.path());
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 30);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_NE(log.text().find("remote_config.json: cannot be read (Is a directory)"), std::string::npos) << log.text();
}

TEST_F(RemoteConfigTest, OverridesWinAndTheirTextIsParsedAtLookUp) {
    WriteConfig(R"({"freq": 45, "speed": 3.0, "on": true})");
    // An override is plain text without a type, so "extra", which the file lacks, can be read both
    // as an integer and as a float.
    for (auto [key, text] : {std::pair{"freq", "60"}, {"speed", "4.5"}, {"on", "false"}, {"extra", "7"}})
        LaunchOptions::SetRemoteOverride(key, text);
    RemoteConfig::Load(dir.path());
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 60);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("speed", 2.8f), 4.5f);
    EXPECT_FALSE(RemoteConfig::GetBool("on", true));
    EXPECT_EQ(RemoteConfig::GetInt("extra", 0), 7);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("extra", 0.0f), 7.0f);
}

TEST_F(RemoteConfigTest, AnOverrideOfTheWrongTypeWarnsNamingTheOption) {
    LaunchOptions::SetRemoteOverride("freq", "often");
    LaunchOptions::SetRemoteOverride("on", "yes");
    RemoteConfig::Load(dir.path());
    LogCapture log;
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 30);
    EXPECT_TRUE(RemoteConfig::GetBool("on", true));
    EXPECT_EQ(log.lineCount(), 2);
    // The value did not come from the file, so the warning quotes the option.
    EXPECT_NE(log.text().find("--remote freq=often"), std::string::npos);
}

TEST_F(RemoteConfigTest, LoadingAgainReplacesTheFilesValuesAndOverridesAnswerAtOnce) {
    WriteConfig(R"({"freq": 50})");
    RemoteConfig::Load(dir.path());
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 50);
    LaunchOptions::SetRemoteOverride("freq", "60");
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 60);
    // Dropping the override uncovers the file's value again; otherwise 60 would still hide the 40
    // loaded next.
    LaunchOptions::Reset();
    WriteConfig(R"({"freq": 40})");
    RemoteConfig::Load(dir.path());
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 40);
    RemoteConfig::Clear();
    EXPECT_EQ(RemoteConfig::GetInt("freq", 30), 30);
}

TEST_F(RemoteConfigTest, PositiveLookUpsRejectValuesThatCannotTimeAnything) {
    // The first two are numbers but not positive. Comparisons with nan are false, so a test for
    // zero or less would let it through, and 1e39 is above the largest float, about 3.4e38.
    const char* bad[] = {"0", "-1", "nan", "inf", "-inf", "1e39"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        LaunchOptions::SetRemoteOverride("k", text);
        RemoteConfig::Load(dir.path());
        LogCapture log;
        EXPECT_FLOAT_EQ(RemoteConfig::GetPositiveFloat("k", 2.8f), 2.8f);
        EXPECT_EQ(RemoteConfig::GetPositiveInt("k", 30), 30);
        // Both look-ups refuse the same key, yet one warning covers the two.
        EXPECT_EQ(log.lineCount(), 1);
    }
    LaunchOptions::SetRemoteOverride("k", "0.5");
    LaunchOptions::SetRemoteOverride("n", "3");
    EXPECT_FLOAT_EQ(RemoteConfig::GetPositiveFloat("k", 2.8f), 0.5f);
    EXPECT_EQ(RemoteConfig::GetPositiveInt("n", 30), 3);
}

TEST_F(RemoteConfigTest, AHugeFileNumberReadsAsInfinityNotUndefinedNarrowing) {
    // 1e300 fits a double but not a float, and C++ leaves that conversion undefined. GetFloat must
    // therefore turn it into infinity deliberately, while GetPositiveFloat refuses infinity and
    // gives the default.
    WriteConfig(R"({"k": 1e300})");
    RemoteConfig::Load(dir.path());
    EXPECT_TRUE(std::isinf(RemoteConfig::GetFloat("k", 1.0f)));
    EXPECT_FLOAT_EQ(RemoteConfig::GetPositiveFloat("k", 1.0f), 1.0f);
}

}  // namespace
