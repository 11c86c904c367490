/*
 * Draws the balance page for a few hand-made runs in headless Chromium and measures the screenshot
 * pixel by pixel. SomeLevels supplies the data, BalancePage::Write turns it into HTML, and the
 * browser turns that into a PNG. The plots are then found by colour alone: Near picks out the
 * pixels of one background, their bounding box is taken as the plot, and Coloured counts the data
 * pixels inside it. This works only while each plot has a background colour that appears nowhere
 * else on the page.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/BalancePage.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/PngFile.h"
#include "tests/support/TempDir.h"

namespace hl::app {
namespace {

constexpr int kShotWidth = 1100, kShotHeight = 2400;

// Four levels: two pass every run, one passes some, one fails at its second gate.
std::vector<BalanceLevel> SomeLevels() {
    const auto passing = [](int diamonds, bool claimed) {
        BalanceRun r;
        r.passed = true;
        r.attempts = 1;
        r.hired = 3;
        r.cash = 120;
        r.gates = {{100, 60}, {140, 75}, {165, 80}};
        r.dressingScore = 0.8f;
        r.baseDiamonds = diamonds;
        // A claimed run ends with three times its base: 20 base diamonds become 60, while
        // baseDiamonds stays 20.
        r.diamonds = claimed ? diamonds * 3 : diamonds;
        r.claimed = claimed;
        r.playSeconds = 50 + diamonds;
        return r;
    };
    BalanceRun failing;
    failing.attempts = 5;
    // Each gate is cash, then price. The second has 90 against 95, which has to agree with the
    // text in failedAt.
    failing.gates = {{100, 70}, {90, 95}};
    failing.failedAt = "gate 2: cash 90, price 95";
    return {{0, {passing(20, false), passing(20, true)}},
            {1, {passing(30, false), passing(30, true)}},
            {2, {passing(25, false), failing}},
            {3, {failing, failing}}};
}

bool Near(const glm::ivec4& pixel, unsigned rgb, int tolerance) {
    const glm::ivec3 want((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    return std::abs(pixel.r - want.r) <= tolerance && std::abs(pixel.g - want.g) <= tolerance && std::abs(pixel.b - want.b) <= tolerance;
}

// Pixels clearly coloured (not grey, white or black): the plots' bars, lines and dots.
bool Coloured(const glm::ivec4& p) {
    // The spread between the strongest and weakest channel stands for colour: any grey gives 0,
    // while (200, 120, 90) gives 110 and counts.
    const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
    return high - low > 60;
}

// The page as Debian's chromium draws it: every plot's area is on the screenshot, and each
// has data drawn on it, not just its background and grid.
TEST(BalancePageShotTest, EveryPlotShowsItsDataInAHeadlessBrowser) {
    if (std::system("command -v chromium >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "chromium is not installed (scripts/setup-deps installs it)";
    test::TempDir dir;
    {
        // The inner block closes the stream, so the whole page is on disk before the browser opens
        // it.
        std::ofstream page(dir / "balance.html");
        BalancePage::Write(SomeLevels(), page);
    }
    const auto shot = dir / "shot.png";
    // A hung browser is ended after 60 seconds. The forced sRGB profile keeps the page's colours
    // unchanged in the picture, which the tolerance of 1 below relies on.
    const auto r = test::RunProgram("timeout", {"60", "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                                "--force-color-profile=srgb", "--user-data-dir=" + (dir / "profile").string(),
                                                "--window-size=" + std::to_string(kShotWidth) + "," + std::to_string(kShotHeight),
                                                "--screenshot=" + shot.string(), "file://" + (dir / "balance.html").string()},
                                    dir, {"HOME=" + dir.path().string()});
    const test::PngFile png = test::PngFile::Load(shot);
    ASSERT_GT(png.width, 0) << "chromium made no screenshot (exit " << r.exitCode << "):\n" << r.err;

    int plotIndex = 0;
    for (const unsigned background : BalancePage::kPlotBackgrounds) {
        SCOPED_TRACE("plot " + std::to_string(plotIndex++));
        // The box starts inside out, so a background that is never found leaves x1 - x0 negative
        // and fails the width check.
        int x0 = png.width, y0 = png.height, x1 = -1, y1 = -1;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x)
                if (Near(png.At(x, y), background, 1)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ASSERT_GT(x1 - x0, 100) << "the plot area is not on the screenshot";
        ASSERT_GT(y1 - y0, 60);
        int coloured = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) coloured += Coloured(png.At(x, y));
        // Both ends of the box are inclusive, hence the + 1. A box of 400 by 200 pixels needs more
        // than 800 coloured ones.
        const int area = (x1 - x0 + 1) * (y1 - y0 + 1);
        EXPECT_GT(coloured, area / 100) << "next to nothing drawn on " << x1 - x0 << "x" << y1 - y0 << " at " << x0 << "," << y0;
    }
}

}  // namespace
}  // namespace hl::app
