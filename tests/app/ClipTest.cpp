#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Vocabulary.h"
#include "tests/support/PngFile.h"
#include "tests/support/TempDir.h"

namespace hl {
namespace {

constexpr int kClipWidth = 270;
constexpr int kClipHeight = 480;

// The clip a person watches to see the run (scripts/record-clip): the bot plays the first
// run in a real window on a virtual display. Every frame is a picture of the game, and
// in each frame of the run most of the designer shows, whoever follows her.
TEST(ClipTest, InAWindowClipOfTheRunTheDesignerStaysInViewWithHerFollowers) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: apt-get install xvfb";
    test::TempDir out;
    const std::string command = "HEMLINE='" + std::string(HEMLINE_BINARY) + "' CLIP_SIZE=" + std::to_string(kClipWidth) +
                                "x" + std::to_string(kClipHeight) + " CLIP_EVERY=1 CLIP_DT=0.05 '" + HEMLINE_SOURCE_DIR +
                                "/scripts/record-clip' '" + out.path().string() + "' 21 > '" + (out / "log.txt").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(out / "log.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::string(std::istreambuf_iterator<char>(log), {});

    std::ifstream list(out / "clip.json");
    const nlohmann::json frames = nlohmann::json::parse(list, nullptr, false);
    ASSERT_TRUE(frames.is_array() && frames.size() >= 15) << frames.dump();
    int withThree = 0;
    for (const nlohmann::json& f : frames) {
        SCOPED_TRACE(f.dump());
        const test::PngFile png = test::PngFile::Load(out / f["file"].get<std::string>());
        ASSERT_EQ(png.width, kClipWidth);
        ASSERT_EQ(png.height, kClipHeight);
        std::set<int> colours;
        for (int y = 0; y < png.height; y += 16)
            for (int x = 0; x < png.width; x += 16) {
                const glm::ivec4 p = png.At(x, y);
                colours.insert(p.r >> 4 << 8 | p.g >> 4 << 4 | p.b >> 4);
            }
        EXPECT_GT(colours.size(), 20u) << "not a picture of the game";
        if (f["scene"] != scenes::kRun || f["designerPixels"] == 0) continue;
        const int pixels = f["designerPixels"], seen = f["designerSeen"];
        EXPECT_GT(pixels, 300) << "she is hardly on screen";
        EXPECT_GE(seen * 100, pixels * 80) << "her followers hide her";
        withThree += f["followers"] >= 3 ? 1 : 0;
    }
    EXPECT_GE(withThree, 2) << "too few frames with three followers";
}

}  // namespace
}  // namespace hl
