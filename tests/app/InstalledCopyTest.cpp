/*
 * Installs the game into a temporary prefix and runs the installed binary as a child process,
 * checking that it finds its content without the build or source tree. The fixture installs afresh
 * for each test, so a test may delete or copy the share folder without affecting the next. Run
 * adds a private data directory and blanks the content variable unless the caller set it. Results
 * are judged from outside: exit code, the two output streams, a snapshot and a screenshot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/HemlineProcess.h"
#include "tests/support/PngFile.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::RunProgram;
using ::testing::HasSubstr;
using ::testing::Not;

// The size is passed to the game as "135x240", so the tap in the script below is given in these
// pixels, not in those of a full-size screen.
constexpr int kShotWidth = 135, kShotHeight = 240;

// The game installed with `cmake --install` into a fresh prefix, run from a folder of its own,
// far from the build and source trees (which an installed binary never looks in).
class InstalledCopyTest : public ::testing::Test {
protected:
    // A failed install ends the setup with a fatal assertion, and googletest then skips the test
    // body, so its output is reported instead of a string of later errors about a missing binary.
    void SetUp() override {
        const ProcessResult install =
            RunProgram(HEMLINE_CMAKE, {"--install", HEMLINE_TEST_BUILD_DIR, "--prefix", prefix().string()}, scratch);
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        ASSERT_TRUE(fs::exists(binary()));
        fs::create_directory(elsewhere / "data");
    }
    fs::path prefix() const { return installRoot / "prefix"; }
    fs::path binary() const { return prefix() / "bin/hemline"; }
    fs::path share() const { return prefix() / "share/hemline"; }

    // The installed hemline, in `elsewhere`, with no content folder named in its environment.
    ProcessResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.end(), {"--data-dir", (elsewhere / "data").string()});
        env.push_back("HEMLINE_CONTENT=");  // after the caller's entries, which win
        return RunProgram(binary().string(), args, scratch, env, elsewhere.path());
    }

    // The working directory is kept apart from the install prefix, so content found through a
    // relative path would not go unnoticed as an installed copy.
    test::TempDir installRoot;
    test::TempDir elsewhere;
    test::TempDir scratch;
};

TEST_F(InstalledCopyTest, PlaysAHeadlessRunAndTakesAScreenshot) {
    const fs::path script = elsewhere / "tap.jsonl", snapshot = elsewhere / "state.json", shot = elsewhere / "shot.png";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child process opens it. The tap at x = 67 is in the middle of the 135 pixel width
    // and lasts from 0.5 to 0.6 seconds.
    std::ofstream(script) << "{\"t\":0.5,\"down\":[67,190]}\n{\"t\":0.6,\"up\":true}\n";
    // The screenshot time of 2.5 lies inside the 3 second run and after the tap, so the picture
    // shows a run that is under way.
    const ProcessResult r = Run({"--headless", "--seconds", "3", "--script", script.string(), "--snapshot",
                                 snapshot.string(), "--screenshot", shot.string(), "--at", "2.5", "--size",
                                 std::to_string(kShotWidth) + "x" + std::to_string(kShotHeight)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no content or font error";

    std::ifstream in(snapshot);
    // With exceptions turned off, a missing or broken snapshot parses to a discarded value, which
    // the next assertion rejects before any key is read.
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["scene"], 1);
    EXPECT_EQ(state["ui"]["txtLevel"], "Level 1");
    EXPECT_EQ(state["ui"]["tapToStart"], false) << "the tap started the run";
    EXPECT_GT(state["runner"]["position"][2].get<double>(), 0.0) << "she walked";

    const test::PngFile png = test::PngFile::Load(shot);
    EXPECT_EQ(png.width, kShotWidth);
    // Fatal, because the loop below reads rows up to 79 and must not run on a shorter picture.
    ASSERT_EQ(png.height, kShotHeight);
    int sky = 0;  // the upper rows are mostly sky over the track
    for (int y = 20; y < 80; ++y)
        for (int x = 0; x < png.width; ++x) {
            const glm::ivec4 p = png.At(x, y);
            // A pixel counts as sky when its blue is above 200 and more than 30 above its red,
            // which leaves out white and grey however bright they are.
            sky += (p.b > 200 && p.b > p.r + 30) ? 1 : 0;
        }
    // The band is 60 rows of 135 pixels, 8100 in all, so more than 2025 must be sky. A quarter
    // leaves room for scenery and text in front of it.
    EXPECT_GT(sky, 60 * kShotWidth / 4);
}

TEST_F(InstalledCopyTest, WithoutItsShareFolderItNamesWhereItLooked) {
    fs::remove_all(share());
    const ProcessResult r = Run({"--headless", "--frames", "2"});
    EXPECT_EQ(r.exitCode, 1);
    // Counting line breaks holds the whole error to one line, so a second message from a later
    // stage would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(share().string() + " (installed)"));
    EXPECT_THAT(r.err, Not(HasSubstr("source tree"))) << "an installed binary never reads a checkout";
}

// The version has to be answered before any content is looked for, since the share folder is gone.
// The output is compared as a whole, so an extra line on it fails the test.
TEST_F(InstalledCopyTest, VersionNeedsNoContent) {
    fs::remove_all(share());
    const ProcessResult r = Run({"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string("hemline ") + HEMLINE_VERSION + "\n");
}

// A designer's copy of the installed content, named by the flag or the variable, is what the game reads:
// a fault put into the copy is reported with the copy's path.
struct DesignerCopyCase {
    const char* name;
    bool byFlag;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name. Without
// it, the struct would be shown as raw bytes, including a pointer value that differs between runs.
void PrintTo(const DesignerCopyCase& c, std::ostream* os) { *os << c.name; }

class InstalledCopyDesignerTest : public InstalledCopyTest, public ::testing::WithParamInterface<DesignerCopyCase> {};

TEST_P(InstalledCopyDesignerTest, ADesignersCopyIsReadInsteadOfTheInstalledOne) {
    const fs::path copy = elsewhere / "my-looks";
    fs::copy(share(), copy, fs::copy_options::recursive);
    // Opening for output truncates the copied file, so the copy is now invalid while the installed
    // original stays good. A game that read the installed content would exit with 0 and fail the
    // checks below.
    std::ofstream(copy / "data/track.json") << "{ not json";
    std::vector<std::string> args{"--headless", "--frames", "2"}, env;
    if (GetParam().byFlag)
        args.insert(args.end(), {"--content-dir", copy.string()});
    else
        env.push_back("HEMLINE_CONTENT=" + copy.string());
    const ProcessResult r = Run(args, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("bad content: " + (copy / "data/track.json").string())) << r.err;
}

// The generator turns each case's name into part of the test name, so the names may hold only
// letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Ways, InstalledCopyDesignerTest,
                         ::testing::Values(DesignerCopyCase{"ContentDirFlag", true},
                                           DesignerCopyCase{"ContentVariable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl
