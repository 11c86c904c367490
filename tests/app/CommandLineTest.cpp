/*
 * Runs the command-line parser inside the test process and compares the options, the exit code and
 * the text of both output streams. Nearly every test goes through the helper Parse, which builds
 * an argv and collects the results in a Parsed. An empty exit code means the program should go on,
 * 0 means help or version was printed, and 2 means a bad argument. Tests that depend on the
 * default data folder pin the environment with EnvScope objects, which must outlive the calls they
 * affect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/AppError.h"
#include "app/CommandLine.h"
#include "tests/support/TempDir.h"

namespace hl::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// Everything one parse leaves behind, copied out so that it outlives the CommandLine and the
// string streams.
struct Parsed {
    std::optional<int> exit;
    Options options;
    std::string out, err;
};

Parsed Parse(std::vector<std::string> args) {
    // The program name takes place 0, so the first argument of a test is number 1, as in the
    // message "argument 2 is empty" below.
    args.insert(args.begin(), "hemline");
    // These pointers lead into the strings of args, so args must not change from here until the
    // parse is done.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    CommandLine cli;
    std::ostringstream out, err;
    Parsed p;
    p.exit = cli.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    p.options = cli.options();
    p.out = out.str();
    p.err = err.str();
    return p;
}

// Sets an environment variable for one test, or removes it with a null value.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, since the text getenv points to may be
        // changed by it.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back the state found by the constructor. Scopes for the same variable may be nested, as
    // they are destroyed in reverse order and each restores what the one outside it had set.
    ~EnvScope() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must live as long as the scope; string literals do.
    const char* name_;
    // Empty when the variable did not exist, which is different from a variable set to an empty
    // text.
    std::optional<std::string> saved_;
};

TEST(CommandLineTest, HeadlessRunOptions) {
    // The value -3600 starts with a dash and must still be read as the value of --clock-offset,
    // not as an option. --remote may be repeated, and its pairs keep their order.
    const Parsed p = Parse({"--headless", "--seconds", "2.5", "--frames", "90", "--fixed-dt", "0.02", "--data-dir", "/tmp/d",
                            "--script", "in.jsonl", "--snapshot", "s.json", "--clock-offset", "-3600", "--remote",
                            "ads_enabled=0", "--remote", "movement_speed=1.5=x", "--ads", "skip", "--log-level", "error"});
    ASSERT_FALSE(p.exit) << p.err;
    const Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.fixedDt, 0.02);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.script, "in.jsonl");
    EXPECT_EQ(o.snapshot, "s.json");
    EXPECT_EQ(o.clockOffsetSeconds, -3600);
    EXPECT_THAT(o.remote, ElementsAre(Pair("ads_enabled", "0"), Pair("movement_speed", "1.5=x")))
        << "the value is everything after the first =";
    EXPECT_EQ(o.ads, "skip");
    EXPECT_EQ(o.logLevel, "error");
    EXPECT_EQ(o.prefs.action, PrefsRequest::Action::None);
}

TEST(CommandLineTest, Defaults) {
    // Pins the base folder, so the expected path does not depend on the machine that runs the
    // test.
    const EnvScope xdg("XDG_DATA_HOME", "/data/home");
    const Parsed p = Parse({"--headless"});
    ASSERT_FALSE(p.exit);
    EXPECT_FALSE(p.options.seconds);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.fixedDt);
    // fixedDt itself stays empty when it is not given; the 1/60 second step is filled in by this
    // accessor.
    EXPECT_DOUBLE_EQ(p.options.headlessFixedDt(), 1.0 / 60.0);
    EXPECT_EQ(p.options.dataDir, "/data/home/hemline");
    EXPECT_EQ(p.options.ads, "fill");
    EXPECT_EQ(p.options.clockOffsetSeconds, 0);
    EXPECT_TRUE(p.options.remote.empty());
}

TEST(CommandLineTest, DataDirFallsBackToHome) {
    const EnvScope xdg("XDG_DATA_HOME", nullptr);
    const EnvScope home("HOME", "/home/ada");
    EXPECT_EQ(CommandLine::DefaultDataDir(), "/home/ada/.local/share/hemline");
    // Hides the outer scope for the same variable. At the end of the test this one goes first and
    // removes the variable again, then xdg restores the value from before the test.
    const EnvScope relative("XDG_DATA_HOME", "relative/dir");
    EXPECT_EQ(CommandLine::DefaultDataDir(), "/home/ada/.local/share/hemline") << "a relative XDG_DATA_HOME is ignored";
}

TEST(CommandLineTest, NoDataDirAtAllIsABadArgument) {
    const EnvScope xdg("XDG_DATA_HOME", nullptr);
    const EnvScope home("HOME", nullptr);
    EXPECT_THROW(CommandLine::DefaultDataDir(), UsageError);
    // The same lack of a folder that throws from DefaultDataDir must come out of a full parse as
    // exit code 2, with a hint at the option that solves it. Giving --data-dir avoids the lookup,
    // so the last check passes without either variable.
    const Parsed p = Parse({"--headless"});
    EXPECT_EQ(p.exit, 2);
    EXPECT_THAT(p.err, HasSubstr("--data-dir"));
    EXPECT_FALSE(Parse({"--headless", "--data-dir", "/d"}).exit);
}

TEST(CommandLineTest, PrefsCommands) {
    struct Case {
        std::vector<std::string> args;
        PrefsRequest::Action action;
        std::string key, value;
    };
    // A negative number and a text with a space each stay one value, and --data-dir is accepted on
    // either side of the command.
    const Case cases[] = {
        {{"prefs", "list"}, PrefsRequest::Action::List, "", ""},
        {{"prefs", "get", "Diamond"}, PrefsRequest::Action::Get, "Diamond", ""},
        {{"prefs", "set", "Diamond", "5"}, PrefsRequest::Action::Set, "Diamond", "5"},
        {{"prefs", "set", "Money", "-5"}, PrefsRequest::Action::Set, "Money", "-5"},
        {{"prefs", "set", "name", "two words"}, PrefsRequest::Action::Set, "name", "two words"},
        {{"prefs", "delete", "level"}, PrefsRequest::Action::Delete, "level", ""},
        {{"--data-dir", "/d", "prefs", "get", "x"}, PrefsRequest::Action::Get, "x", ""},
        {{"prefs", "get", "x", "--data-dir", "/d"}, PrefsRequest::Action::Get, "x", ""},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        ASSERT_FALSE(p.exit) << p.err;
        EXPECT_EQ(p.options.prefs.action, c.action);
        EXPECT_EQ(p.options.prefs.key, c.key);
        EXPECT_EQ(p.options.prefs.value, c.value);
    }
    EXPECT_EQ(Parse({"prefs", "get", "x", "--data-dir", "/d"}).options.dataDir, "/d");
}

TEST(CommandLineTest, BadArgumentsExitWith2AndOneLineNamingThem) {
    // Each case pairs the arguments with a text that the error must contain. For options that need
    // another one, that is the missing option: --levels alone has to name --autoplay. An offset of
    // 920000000000 seconds is 9.2e18 ticks of 100 ns, just below the 64-bit limit of about
    // 9.22e18, so adding a present-day date of about 6.4e17 would overflow.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
        {{"--fixed-dt", "0.5"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--clock-offset", "nan"}, "--clock-offset"},
        {{"--remote", "=5"}, "--remote"},
        {{"--remote", "key"}, "--remote"},
        {{"--ads", "always"}, "--ads"},
        {{"--log-level", "chatty"}, "--log-level"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--content-dir", ""}, "--content-dir"},
        {{"--content-dir", "/nonexistent/hemline-content"}, "/nonexistent/hemline-content"},
        {{"--size", "540"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "99999x99999"}, "--size"},
        {{"--size", "540x99999999999"}, "--size"},
        {{"--render-scale", "0.01"}, "--render-scale"},
        {{"--size", "8192x100", "--render-scale", "0.5"}, "--render-scale"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--clock-offset", "920000000000"}, "--clock-offset"},
        {{"--clock-offset", "-920000000000"}, "--clock-offset"},
        {{"--script", ""}, "--script"},
        {{"--snapshot", ""}, "--snapshot"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--clip", ""}, "--clip"},
        {{"--headless", "--clip", "/tmp"}, "--clip"},
        {{"--clip", "/nonexistent/hemline-clip"}, "/nonexistent/hemline-clip"},
        {{"--clip-every", "1"}, "--clip-every"},
        {{"--clip", "/tmp", "--clip-every", "0"}, "--clip-every"},
        {{"--clip", "/tmp", "--clip-every", "nan"}, "--clip-every"},
        {{"--headless", ""}, "argument 2 is empty"},
        {{"--headless", "two\nlines"}, "two\\nlines"},
        {{"--size", "1x\r\n2"}, "--size"},
        {{"--render-scale", "0"}, "--render-scale"},
        {{"--autoplay", "--levels", "0"}, "--levels"},
        {{"--levels", "3"}, "--autoplay"},
        {{"--autoplay", "--script", "input.jsonl"}, "--script"},
        {{"--autoplay", "--reward", "keep"}, "--reward"},
        {{"--autoplay", "--upgrades", "all"}, "--upgrades"},
        {{"--reward", "claim"}, "--autoplay"},
        {{"--upgrades", "buy"}, "--autoplay"},
        {{"--at", "-2"}, "--at"},
        {{"--unknown"}, "--unknown"},
        {{"prefs", "get"}, "KEY"},
        {{"prefs", "rename", "a", "b"}, "rename"},
        {{"prefs", "list", "--frames", "3"}, "--frames"},
        {{"prefs", "set", "a", "b", "c"}, "c"},
    };
    for (const auto& [args, named] : cases) {
        const Parsed p = Parse(args);
        EXPECT_EQ(p.exit, 2) << named;
        EXPECT_THAT(p.err, HasSubstr(named));
        // Exactly one line break, even when the argument holds one itself: it is printed as a
        // backslash and an n, so the message cannot split into two lines.
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    }
}

TEST(CommandLineTest, ContentDirTakesAFolderHoldingData) {
    const test::TempDir folder;
    std::filesystem::create_directory(folder / "data");
    const Parsed p = Parse({"--headless", "--content-dir", folder.path().string()});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.options.contentDir, folder.path());
    EXPECT_TRUE(Parse({"--headless"}).options.contentDir.empty()) << "empty: the folder is looked up";

    // The data folder itself is passed here. It exists but has no data folder inside it, so
    // existing is not enough to be accepted.
    const Parsed withoutData = Parse({"--headless", "--content-dir", (folder / "data").string()});
    EXPECT_EQ(withoutData.exit, 2);
    EXPECT_THAT(withoutData.err, HasSubstr("not a content folder"));
    EXPECT_EQ(Parse({"prefs", "list", "--content-dir", folder.path().string()}).exit, 2)
        << "the prefs command reads no content";
}

TEST(CommandLineTest, LaterFeaturesParseIntoTheOptions) {
    const Parsed p = Parse({"--screenshot", "shot.png", "--at", "3", "--size", "540x960", "--render-scale", "0.75",
                            "--autoplay", "--levels", "4", "--reward", "claim", "--upgrades", "buy"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.options.screenshot, "shot.png");
    EXPECT_EQ(p.options.screenshotAt, 3.0);
    EXPECT_EQ(p.options.size, glm::ivec2(540, 960));
    EXPECT_EQ(p.options.renderScale, 0.75);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.levels, 4);
    EXPECT_EQ(p.options.reward, "claim");
    EXPECT_EQ(p.options.upgrades, "buy");
    // The defaults are read with --autoplay given, since --reward and --upgrades belong to that
    // mode.
    const Parsed defaults = Parse({"--autoplay"});
    EXPECT_EQ(defaults.options.reward, "collect");
    EXPECT_EQ(defaults.options.upgrades, "none");
}

TEST(CommandLineTest, HelpAndVersionEndTheRunWithZero) {
    // Help and version text is expected on the output stream, while the bad arguments above are
    // reported on the error stream. The prefs command has a help text of its own, recognised here
    // by its delete action.
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_THAT(help.out, HasSubstr("--headless"));
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_THAT(version.out, HasSubstr(HEMLINE_VERSION));
    const Parsed prefsHelp = Parse({"prefs", "--help"});
    EXPECT_EQ(prefsHelp.exit, 0);
    EXPECT_THAT(prefsHelp.out, HasSubstr("delete"));
}

}  // namespace
}  // namespace hl::app
