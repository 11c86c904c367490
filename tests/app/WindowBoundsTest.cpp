// The window honours the same bounds as a headless run: --frames, --seconds and
// --snapshot end and record it, and a --screenshot whose time never came is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/SaveFiles.h"
#include "tests/support/StatsTable.h"
#include "tests/support/TempDir.h"

namespace hl {
namespace {

using ::testing::HasSubstr;

struct WindowRun {
    int exitCode = -1;
    std::string output;
};

// A window that never closes by itself is stopped here, and the test fails instead of hanging.
constexpr const char* kTimeLimit = "timeout 60 ";

// The real binary in a window on a virtual X display. Its own exit code is kept in a file:
// xvfb-run's may tell of its clean-up instead when several run at once.
WindowRun RunInWindow(const std::string& args, const test::TempDir& dir) {
    const std::string log = (dir / "window.log").string();
    const std::string code = (dir / "exit-code").string();
    const std::string run = "'" + std::string(HEMLINE_BINARY) + "' --data-dir '" + (dir / "data").string() + "' " + args +
                            " > '" + log + "' 2>&1; echo \\$? > '" + code + "'";
    const std::string cmd = kTimeLimit + std::string("xvfb-run -a -s '-screen 0 1024x1280x24' env SDL_VIDEODRIVER=x11 sh -c \"") +
                            run + "\" > /dev/null 2>&1";
    std::remove(code.c_str());
    std::system(cmd.c_str());
    WindowRun result;
    const std::string written = test::ReadBytes(code);
    if (!written.empty()) result.exitCode = std::stoi(written);
    result.output = test::ReadBytes(log);
    return result;
}

nlohmann::json Snapshot(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

class WindowBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is missing: apt-get install xvfb";
    }
    test::TempDir dir;
};

TEST_F(WindowBoundsTest, FramesAndSecondsEndTheWindowAndTheSnapshotIsWritten) {
    const auto snap = dir / "frames.json";
    const WindowRun byFrames = RunInWindow("--frames 12 --snapshot '" + snap.string() + "'", dir);
    ASSERT_EQ(byFrames.exitCode, 0) << byFrames.output;
    EXPECT_EQ(Snapshot(snap)["frame"], 12);

    const auto timed = dir / "seconds.json";
    const WindowRun bySeconds = RunInWindow("--seconds 0.5 --snapshot '" + timed.string() + "'", dir);
    ASSERT_EQ(bySeconds.exitCode, 0) << bySeconds.output;
    const double at = Snapshot(timed)["unscaledTime"].get<double>();
    EXPECT_GE(at, 0.5);
    EXPECT_LT(at, 1.5) << "the window closed soon after the time was up";
}

TEST_F(WindowBoundsTest, StatsInAWindowTimeTheLogicTheDrawingAndThePresent) {
    const WindowRun run = RunInWindow("--frames 20 --stats", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("frame statistics over 20 frames, times in ms"));
    for (const char* phase : {"window events", "update", "logic, all of the above", "render", "present", "frame"})
        EXPECT_EQ(test::StatsRows(run.output, phase), 1u) << phase << " in\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr("heap allocations per frame: "));
}

TEST_F(WindowBoundsTest, AScreenshotTimeNeverReachedIsReported) {
    const auto shot = dir / "never.png";
    const WindowRun run = RunInWindow("--frames 5 --screenshot '" + shot.string() + "' --at 100", dir);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("--at 100"));
    EXPECT_THAT(run.output, HasSubstr(shot.string()));
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// A display that is named but cannot be opened: the advice must not be `make play`, which would fail the same way.
TEST_F(WindowBoundsTest, ANamedDisplayThatCannotBeOpenedPointsToWhatWorks) {
    const std::string log = (dir / "nodisplay.log").string();
    const std::string cmd = kTimeLimit + std::string("env DISPLAY=:31999 SDL_VIDEODRIVER=x11 '") + HEMLINE_BINARY + "' --data-dir '" +
                            (dir / "data").string() + "' --frames 1 > '" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string output = test::ReadBytes(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_THAT(output, HasSubstr("check DISPLAY"));
    EXPECT_THAT(output, ::testing::Not(HasSubstr("make play")));
}

}  // namespace
}  // namespace hl
