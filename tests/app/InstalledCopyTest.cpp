#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/support/HemlineProcess.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::RunProgram;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kShotWidth = 135, kShotHeight = 240;

// The game installed with `cmake --install` into a fresh prefix, run from a folder of its own,
// far from the build and source trees (which an installed binary never looks in).
class InstalledCopyTest : public ::testing::Test {
protected:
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

    test::TempDir installRoot;
    test::TempDir elsewhere;
    test::TempDir scratch;
};

TEST_F(InstalledCopyTest, PlaysAHeadlessRunAndTakesAScreenshot) {
    const fs::path script = elsewhere / "tap.jsonl", snapshot = elsewhere / "state.json", shot = elsewhere / "shot.png";
    std::ofstream(script) << "{\"t\":0.5,\"down\":[67,190]}\n{\"t\":0.6,\"up\":true}\n";
    const ProcessResult r = Run({"--headless", "--seconds", "3", "--script", script.string(), "--snapshot",
                                 snapshot.string(), "--screenshot", shot.string(), "--at", "2.5", "--size",
                                 std::to_string(kShotWidth) + "x" + std::to_string(kShotHeight)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no content or font error";

    std::ifstream in(snapshot);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["scene"], 1);
    EXPECT_EQ(state["ui"]["txtLevel"], "Level 1");
    EXPECT_EQ(state["ui"]["tapToStart"], false) << "the tap started the run";
    EXPECT_GT(state["runner"]["position"][2].get<double>(), 0.0) << "she walked";

    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kShotWidth);
    EXPECT_EQ(h, kShotHeight);
    int sky = 0;  // the upper rows are mostly sky over the track
    for (int y = 20; y < 80; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
            sky += (p[2] > 200 && p[2] > p[0] + 30) ? 1 : 0;
        }
    stbi_image_free(pixels);
    EXPECT_GT(sky, 60 * kShotWidth / 4);
}

TEST_F(InstalledCopyTest, WithoutItsShareFolderItNamesWhereItLooked) {
    fs::remove_all(share());
    const ProcessResult r = Run({"--headless", "--frames", "2"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(share().string() + " (installed)"));
    EXPECT_THAT(r.err, Not(HasSubstr("source tree"))) << "an installed binary never reads a checkout";
}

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

void PrintTo(const DesignerCopyCase& c, std::ostream* os) { *os << c.name; }

class InstalledCopyDesignerTest : public InstalledCopyTest, public ::testing::WithParamInterface<DesignerCopyCase> {};

TEST_P(InstalledCopyDesignerTest, ADesignersCopyIsReadInsteadOfTheInstalledOne) {
    const fs::path copy = elsewhere / "my-looks";
    fs::copy(share(), copy, fs::copy_options::recursive);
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

INSTANTIATE_TEST_SUITE_P(Ways, InstalledCopyDesignerTest,
                         ::testing::Values(DesignerCopyCase{"ContentDirFlag", true},
                                           DesignerCopyCase{"ContentVariable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl
