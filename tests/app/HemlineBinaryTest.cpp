/*
 * Runs the built program as a child process and judges it from outside, by exit code, standard
 * output, standard error and the files it leaves. Most tests go through the fixture, which gives
 * each test its own data folder; calls within one test share it, so a save written by one call is
 * read by the next. In the cases here 2 stands for unusable arguments or scripts, and 1 for a
 * request that was understood but could not be met, such as an absent key or a missing display.
 * Error texts are matched by the part that names the culprit, not by their full wording.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/HemlineProcess.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/StatsTable.h"
#include "tests/support/TextFiles.h"

namespace hl {
namespace {

using test::RunHemline;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Counts line ends, not lines: a message without a closing line break counts as 0. The checks for
// 1 therefore also demand that the message ends its line.
size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

class HemlineBinaryTest : public ::testing::Test {
protected:
    // The data folder goes in last, after the caller's arguments. Tests that need another folder,
    // or none, call RunHemline directly. The environment entries have the form NAME=value.
    test::ProcessResult Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        args.push_back("--data-dir");
        args.push_back(data.path().string());
        return RunHemline(args, scratch, env);
    }
    test::ProcessResult Prefs(std::vector<std::string> args) {
        // The subcommand has to come first; Run then adds the data folder behind its arguments.
        args.insert(args.begin(), "prefs");
        return Run(args);
    }

    // Lives as long as the test, so the save outlasts each single process.
    test::TempDir data;
    test::TempDir scratch;
};

TEST_F(HemlineBinaryTest, HeadlessRunWritesTheSnapshot) {
    const auto file = scratch / "s.json";
    const auto r = Run({"--headless", "--seconds", "1", "--snapshot", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(file);
    // With exceptions turned off, a missing or broken file gives a discarded value, which is not
    // an object. The ASSERT then stops the test before the fields are read.
    const nlohmann::json snapshot = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(snapshot.is_object());
    EXPECT_EQ(snapshot["scene"], 1) << "the boot scene leads into the run stage";
    EXPECT_EQ(snapshot["frame"], 60) << "1 s at the default 1/60 step";
    // The time is a sum of 60 steps of 1/60, which need not come to exactly 1.
    EXPECT_NEAR(snapshot["time"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(snapshot["timeScale"], 1.0);
    EXPECT_TRUE(snapshot["prefs"].is_object());
}

TEST_F(HemlineBinaryTest, RunThatStopsWithObjectsAliveExitsCleanly) {
    // Frame 3 ends with the run scene's objects alive; shutting down must not touch freed handles.
    const auto r = Run({"--headless", "--frames", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(HemlineBinaryTest, StatsPrintTheFrameTableAtExitAndNothingWithoutTheFlag) {
    const auto r = Run({"--headless", "--frames", "90", "--stats"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("frame statistics over 90 frames, times in ms\n"));
    EXPECT_EQ(test::StatsRows(r.out, "phase"), 0u) << "the header names the columns, it holds no figures";
    EXPECT_THAT(r.out, ::testing::ContainsRegex("phase +median +p95 +max"));
    // Each label must have exactly one row with figures, so a phase that is dropped, renamed or
    // printed twice fails here.
    for (const char* phase : {"start", "update", "timed calls, routines", "late update", "trigger contacts", "animation",
                              "tweens", "camera rig", "destroy, scene load", "logic, all of the above", "sound", "frame"})
        EXPECT_EQ(test::StatsRows(r.out, phase), 1u) << phase << " in\n" << r.out;
    // Both endings are accepted, because a build that does not count allocations prints a note in
    // place of the figures.
    EXPECT_THAT(r.out, ::testing::ContainsRegex("heap allocations per frame: (median [0-9]+, p95 [0-9]+, max [0-9]+, "
                                                "mean [0-9.]+|not counted in this build)"));

    const auto plain = Run({"--headless", "--frames", "5"});
    EXPECT_EQ(plain.out, "");
}

TEST_F(HemlineBinaryTest, PrefsSetThenGet) {
    ASSERT_EQ(Prefs({"set", "Diamond", "5"}).exitCode, 0);
    const auto r = Prefs({"get", "Diamond"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "5\n");
}

TEST_F(HemlineBinaryTest, PrefsListDeleteAndTheSnapshotSeeTheSameSave) {
    ASSERT_EQ(Prefs({"set", "level", "3"}).exitCode, 0);
    ASSERT_EQ(Prefs({"set", "LastIncomeCheckTime", "638400000000000000"}).exitCode, 0);
    // Begins like an integer but is not one as a whole, so it must be kept as text and not be cut
    // to -5.
    ASSERT_EQ(Prefs({"set", "note", "-5 apples"}).exitCode, 0);
    ASSERT_EQ(Prefs({"set", "Money", "-5"}).exitCode, 0);
    // The keys come sorted with capitals before small letters, which puts "level" after "Money"
    // and not in the order of setting.
    EXPECT_EQ(Prefs({"list"}).out, "LastIncomeCheckTime=638400000000000000\nMoney=-5\nlevel=3\nnote=-5 apples\n");
    ASSERT_EQ(Prefs({"delete", "note"}).exitCode, 0);

    const auto file = scratch / "s.json";
    ASSERT_EQ(Run({"--headless", "--frames", "1", "--snapshot", file.string()}).exitCode, 0);
    std::ifstream in(file);
    const nlohmann::json prefs = nlohmann::json::parse(in)["prefs"];
    // Compares the whole object, so the deleted note must be gone and a run of one frame must not
    // add keys of its own. The tick count would fit in 64 bits, yet it is expected as a string.
    EXPECT_EQ(prefs, nlohmann::json::parse(R"({"LastIncomeCheckTime":"638400000000000000","Money":-5,"level":3})"))
        << "integer texts are stored as integers; a tick count too long for one stays a text";
}

TEST_F(HemlineBinaryTest, PrefsGetOfAnAbsentKeyFails) {
    const auto r = Prefs({"get", "Diamond"});
    // Standard output stays empty, so a script that captures the value cannot mistake the message
    // for one.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("Diamond"));
}

TEST_F(HemlineBinaryTest, BadArgumentsGiveOneLineNamingThemAndExitCode2) {
    // Pairs of arguments and the text the message must contain. Run appends the data folder to
    // each of them, so "prefs set Diamond" is in fact followed by --data-dir, which must not be
    // taken for the missing value. For a bare --headless the message has to name an option that
    // would bound the run.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", "--frames", "ten"}, "--frames"},
        {{"--headless", "--seconds", "-1"}, "--seconds"},
        {{"--headless", "--frames", "1", "--fixed-dt", "0"}, "--fixed-dt"},
        {{"--headless", "--frames", "1", "--ads", "sometimes"}, "--ads"},
        {{"--headless", "--frames", "1", "--remote", "novalue"}, "--remote"},
        {{"--headless", "--frames", "1", "--log-level", "loud"}, "--log-level"},
        {{"--headless", "--frames", "1", "--clock-offset", "soon"}, "--clock-offset"},
        {{"--headless", "--frames", "1", "--script", "/no/such/script.jsonl"}, "/no/such/script.jsonl"},
        {{"--headless", "--frames", "1", "--snapshot", "/no/such/dir/s.json"}, "--snapshot"},
        {{"--headless", "--frames", "1", "--record-audio", "/no/such/dir/a.wav"}, "--record-audio"},
        {{"--headless", "--frames", "1", "--bogus"}, "--bogus"},
        {{"--headless"}, "--seconds"},
        {{"prefs", "set", "Diamond"}, "VALUE"},
        {{"prefs"}, "prefs"},
        {{"prefs", "list", "--headless"}, "--headless"},
        {{"prefs", "list", "--mute"}, "--mute"},
    };
    for (const auto& [args, named] : cases) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << named;
        // A single line also rules out a usage text or a second complaint after the first.
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr(named));
    }
}

// The bot plays in a window too; with no display that window says so, and nothing is played.
TEST_F(HemlineBinaryTest, AutoplayWithoutADisplaySaysSoInOneLine) {
    const auto r = Run({"--autoplay"}, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    // The message has to point to the mode that works without a display.
    EXPECT_THAT(r.err, HasSubstr("--headless"));
}

// No display: the window says so in one line and points to what works. With no display
// variable at all SDL would fall back to its invisible driver, which is no window either.
TEST_F(HemlineBinaryTest, WithoutADisplayTheWindowSaysSoInOneLine) {
    // The second environment names a driver outright, so the window must also explain itself when
    // SDL is not left to choose one.
    const std::vector<std::vector<std::string>> environments = {
        {"DISPLAY=", "WAYLAND_DISPLAY="},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"},
    };
    for (const auto& env : environments) {
        const auto r = Run({}, env);
        // The size tells the two environments apart in a failure: 2 or 3 entries.
        EXPECT_EQ(r.exitCode, 1) << env.size();
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr("no display"));
        EXPECT_THAT(r.err, HasSubstr("--headless"));
    }
}

// Width and height from a PNG file's header, or zeros.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then width at 16 and height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores numbers with the high byte first, so the bytes 0, 0, 0, 90 give 90 whatever the
    // byte order of the machine.
    auto be = [&](int at) { return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3]; };
    // A missing file or one shorter than 24 bytes leaves the stream failed, and the caller gets
    // zeros, which match no real picture.
    return in ? std::pair{be(16), be(20)} : std::pair{0u, 0u};
}

TEST_F(HemlineBinaryTest, HeadlessScreenshotIsWrittenAtTheAskedTimeAndTheRunGoesOn) {
    const auto file = scratch.path() / "shot.png";
    const auto snap = scratch.path() / "snap.json";
    const auto r = Run({"--headless", "--seconds", "0.5", "--screenshot", file.string(), "--at", "0.2", "--size", "90x160",
                        "--render-scale", "2", "--snapshot", snap.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The picture keeps the size asked for, although --render-scale is 2.
    EXPECT_EQ(PngSize(file), std::pair(90u, 160u));
    EXPECT_TRUE(std::filesystem::exists(snap));

    // The run ends at 0.1 s, before the picture is due at 5 s. The arguments are valid one by one,
    // so this is exit code 1 and not 2.
    const auto late = Run({"--headless", "--seconds", "0.1", "--screenshot", file.string(), "--at", "5"});
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_EQ(LineCount(late.err), 1u) << late.err;
    EXPECT_THAT(late.err, HasSubstr("--at"));
}

// The kept bake ends with its kerning pairs (a count, then 12 bytes a pair): where that count lies.
std::streamoff KerningCountAt(const std::string& bake) {
    // Tries each number of pairs from 0 upwards and looks where the count would lie if it were
    // right. With 2 pairs it lies 4 + 24 = 28 bytes before the end, and the search stops when the
    // value read there is 2 as well. The loop condition keeps the unsigned subtraction from
    // wrapping around.
    for (size_t pairs = 0; 4 + 12 * pairs <= bake.size(); ++pairs) {
        const size_t at = bake.size() - 4 - 12 * pairs;
        uint32_t count = 0;
        // Copied rather than read through a pointer, as the place need not be aligned for a 32-bit
        // number.
        std::memcpy(&count, bake.data() + at, sizeof count);
        if (count == pairs) return static_cast<std::streamoff>(at);
    }
    // Reached when no count agrees with its own position, for example when the text is shorter
    // than 4 bytes.
    return -1;
}

TEST_F(HemlineBinaryTest, TheBakedFontIsKeptInTheDataDirAndADamagedCopyIsBakedAgain) {
    struct Shot {
        std::string png;
        double peakHeapMb = 0;
    };
    // Takes one picture in a fresh process and returns its bytes, with the heap peak from the
    // statistics. The data folder is shared between calls, so the state of the cache file decides
    // whether a call can use the kept bake.
    auto shot = [this](const std::string& name) {
        const auto file = scratch.path() / name;
        const auto r = Run({"--headless", "--seconds", "1.5", "--screenshot", file.string(), "--at", "1.4", "--size",
                            "180x320", "--stats"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Shot taken;
        const std::string peak = "peak ";
        const size_t at = r.out.rfind(peak);
        // Uses the last "peak " in the output; atof reads the number and stops at the text after
        // it. Without such a figure the peak stays 0.
        if (at != std::string::npos) taken.peakHeapMb = std::atof(r.out.c_str() + at + peak.size());
        std::ifstream in(file, std::ios::binary);
        taken.png.assign(std::istreambuf_iterator<char>(in), {});
        return taken;
    };
    const auto cache = data.path() / "glyph-atlas.bin";
    // The folder starts empty, so this first run has to bake. It sets the picture, the file and
    // the heap peak that later runs are measured against.
    const Shot baked = shot("baked.png");
    ASSERT_TRUE(std::filesystem::exists(cache));
    const std::string bake = test::ReadText(cache);
    EXPECT_EQ(shot("cached.png").png, baked.png) << "text from the kept bake looks the same";

    const std::streamoff kerningCount = KerningCountAt(bake);
    // Without this the damage below would be written to a wrong place and the second case would
    // test something else.
    ASSERT_GE(kerningCount, 0);
    const struct {
        const char* what;
        std::function<void()> damage;
    } damages[] = {
        {"cut in half", [&] { std::filesystem::resize_file(cache, bake.size() / 2); }},
        {"a kerning count past what a bake holds",
         [&] {
             // Opening for reading and writing keeps the rest of the file; opening for writing
             // alone would empty it.
             std::fstream file(cache, std::ios::binary | std::ios::in | std::ios::out);
             const uint32_t huge = 0x00FFFFFF;
             file.seekp(kerningCount);
             file.write(reinterpret_cast<const char*>(&huge), sizeof huge);
         }},
    };
    constexpr double kHeapSlackMb = 16;  // far below what the damaged count asked for (~270 MB)
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        d.damage();
        const Shot rebaked = shot("rebaked.png");
        EXPECT_EQ(rebaked.png, baked.png);
        // Byte equality shows that the new bake is complete, and it also gives the next kind of
        // damage an intact file to start from.
        EXPECT_EQ(test::ReadText(cache), bake) << "a damaged copy is replaced";
        // A peak of 0 means that no figure was printed, and then there is nothing to compare.
        if (baked.peakHeapMb > 0) {
            EXPECT_LT(rebaked.peakHeapMb, baked.peakHeapMb + kHeapSlackMb);
        }
    }
}

TEST_F(HemlineBinaryTest, BadScriptLineIsNamedWithItsLineNumber) {
    const auto script = scratch / "input.jsonl";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the program starts. The empty second line is no error but still counts, which makes the bad
    // line number 3.
    std::ofstream(script) << "{\"t\":0.1,\"down\":[10,10]}\n\n{\"t\":0.2,\"drag\":[1,1]}\n";
    const auto r = Run({"--headless", "--frames", "30", "--script", script.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(LineCount(r.err), 1u);
    EXPECT_THAT(r.err, HasSubstr(script.string() + ":3:"));
    EXPECT_THAT(r.err, HasSubstr("drag"));
}

TEST_F(HemlineBinaryTest, ClickOnAControlThatIsNotThereIsNamedWithItsLineNumber) {
    const auto script = scratch / "input.jsonl";
    // The lines are well formed and the control named in the last one is what fails. The 30 frames
    // last 0.5 s, so the line at 0.2 falls due within the run.
    std::ofstream(script) << "{\"t\":0.1,\"down\":[10,10]}\n{\"t\":0.15,\"up\":true}\n{\"t\":0.2,\"click\":\"PlayButton\"}\n";
    const auto r = Run({"--headless", "--frames", "30", "--script", script.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(script.string() + ":3:"));
    EXPECT_THAT(r.err, HasSubstr("PlayButton"));
}

TEST_F(HemlineBinaryTest, VersionAndHelp) {
    // Calls RunHemline directly, so both options are shown to work without a data folder.
    const auto version = RunHemline({"--version"}, scratch);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("hemline ") + HEMLINE_VERSION + "\n");
    const auto help = RunHemline({"--help"}, scratch);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--seconds", "--frames", "--fixed-dt", "--data-dir", "--remote", "--clock-offset",
                             "--ads", "--script", "--snapshot", "--screenshot", "--autoplay", "prefs"})
        EXPECT_THAT(help.out, HasSubstr(flag));
}

TEST_F(HemlineBinaryTest, DefaultDataDirIsUnderXdgDataHome) {
    // Gives no --data-dir, so that the default applies; the variable points it into the test's
    // folder, away from the real save of whoever runs the tests.
    const auto r = RunHemline({"prefs", "set", "Diamond", "7"}, scratch, {"XDG_DATA_HOME=" + data.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(data / "hemline/save.db"));
}

TEST_F(HemlineBinaryTest, DamagedSaveIsReportedOnceAndTheRunGoesOn) {
    std::ofstream(data / "save.db", std::ios::binary) << "garbage, not a database";
    const auto r = Run({"--headless", "--frames", "2"});
    EXPECT_EQ(r.exitCode, 0);
    // One line in total: the damage is reported once, and nothing later in the run complains about
    // the save again.
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    EXPECT_THAT(r.err, HasSubstr("save.db.damaged-"));
}

// Hostile files and arguments end in one line naming what was wrong, never in a crash.
TEST_F(HemlineBinaryTest, HostileInputsGiveOneLineNamingThemNotACrash) {
    std::ofstream(data / "a-file") << "x";
    std::filesystem::create_directory(data / "a-dir");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string named;
    };
    // A name of 300 characters is longer than the 255 bytes that common Linux file systems allow
    // for one path component.
    const std::string tooLong = (data / std::string(300, 'd')).string();
    // The path below "a-file" cannot be created because its parent is a regular file. The
    // twenty-digit frame count does not fit in 64 bits. An empty argument has no text to quote, so
    // the message must give its position instead.
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "1", "--data-dir", tooLong}, 2, "--data-dir"},
        {{"--headless", "--frames", "1", "--data-dir", (data / "a-file" / "sub").string()}, 2, "--data-dir"},
        {{"--headless", "--frames", "1", "--data-dir", (data / "a-file").string()}, 2, "is not a directory"},
        {{"--headless", "--frames", "1", "--script", (data / "a-dir").string()}, 2, "is a directory"},
        {{"--headless", "--frames", "1", "--size", "99999x99999", "--screenshot", (scratch / "s.png").string()}, 2, "--size"},
        {{"--headless", "--seconds", "1e300"}, 2, "--seconds"},
        {{"--headless", "--frames", "99999999999999999999"}, 2, "--frames"},
        {{"--headless", "--frames", "1", "--clock-offset", "920000000000"}, 2, "--clock-offset"},
        {{"", "--headless"}, 2, "argument 1 is empty"},
    };
    for (const Case& c : cases) {
        // Some cases carry their own --data-dir and others none, so the fixture's Run is not used.
        // The variable keeps the latter off the user's own data folder.
        const auto r = RunHemline(c.args, scratch, {"XDG_DATA_HOME=" + data.path().string()});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.named << ": " << r.err;
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.named));
    }
}

// Root reads every directory, so a root run plays as the unprivileged "nobody" (setpriv, util-linux).
TEST_F(HemlineBinaryTest, ADataDirThePlayerCannotReadPlaysOnWithoutSavingAndKeepsTheSave) {
    ASSERT_EQ(Prefs({"set", "level", "4"}).exitCode, 0);
    // Taken while the folder can still be read, to compare with after the run.
    const std::string original = test::ReadBytes(data / "save.db");
    namespace fs = std::filesystem;
    fs::permissions(data.path(), fs::perms::none);
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data.path().string()};
    std::string program = HEMLINE_BINARY;
    if (geteuid() == 0) {
        // The options of setpriv come first, then the program it is to start, then the game's own
        // arguments. That is why they are inserted at the front and the program name changes.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", HEMLINE_BINARY});
        program = "setpriv";
    }
    fs::permissions(scratch.path(), fs::perms::all);  // the output files are opened before the switch
    const auto r = test::RunProgram(program, args, scratch);
    // Restored right after the run, since the comparisons below and the final prefs call have to
    // get into the folder again.
    fs::permissions(data.path(), fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("save: cannot use " + (data / "save.db").string()));
    EXPECT_THAT(r.err, HasSubstr("progress will not be kept this run"));
    EXPECT_TRUE(test::ReadBytes(data / "save.db") == original);
    // A save that cannot be opened is not a damaged one, so no copy may have been set aside.
    EXPECT_TRUE(test::DamagedCopies(data.path()).empty());
    EXPECT_EQ(Prefs({"get", "level"}).out, "4\n");
}

TEST_F(HemlineBinaryTest, ADeeplyNestedRemoteConfigIsOneWarningAndTheDefaults) {
    // Valid JSON apart from its depth: 200000 arrays inside each other. A parser that calls itself
    // for each level could run out of stack here.
    std::ofstream(data / "remote_config.json") << "{\"ads_enabled\": " << std::string(200000, '[') << std::string(200000, ']') << "}";
    const auto r = Run({"--headless", "--frames", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    EXPECT_THAT(r.err, HasSubstr("remote_config.json"));
    EXPECT_THAT(r.err, HasSubstr("nested deeper"));
}

TEST_F(HemlineBinaryTest, ASavedTextThatIsNotUtf8StillGivesASnapshot) {
    // The literal is in two parts because a hex escape takes in as many hex digits as follow, and
    // "b" is one. The byte 0xFF does not occur in valid UTF-8.
    ASSERT_EQ(Prefs({"set", "name", "a\xff" "b"}).exitCode, 0);
    const auto snap = scratch / "snap.json";
    const auto r = Run({"--headless", "--frames", "2", "--snapshot", snap.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(snap);
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(parsed.is_object());
    // The bad byte becomes one replacement character and its neighbours stay, so the snapshot
    // remains JSON that can be parsed.
    EXPECT_EQ(parsed["prefs"]["name"], "a\uFFFDb");
}

// A table of someone else's making is moved aside whole, and the listing goes on from a fresh save.
TEST_F(HemlineBinaryTest, PrefsListOfAForeignTableWithANullKeyMovesItAside) {
    // The key column allows NULL here, so a row without a key can exist, and the listing would
    // have to print a name it does not have.
    ASSERT_TRUE(test::ExecOn(data / "save.db", "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT);"
                                               "INSERT INTO prefs VALUES(NULL, 1, NULL);"));
    const std::string original = test::ReadBytes(data / "save.db");
    const auto r = Prefs({"list"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    const auto copies = test::DamagedCopies(data.path());
    ASSERT_EQ(copies.size(), 1u);
    // The copy must match byte for byte, so the foreign file is neither repaired nor changed
    // before it is moved. Comparing inside EXPECT_TRUE keeps binary data out of a failure message.
    EXPECT_TRUE(test::ReadBytes(copies[0]) == original);
}

}  // namespace
}  // namespace hl
