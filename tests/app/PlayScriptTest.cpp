#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// The checkout this test was built from: tests/app/ is two folders below it.
const fs::path kPlayScript = fs::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" / "play";

// `make play` with no display plays the demo on a data directory of its own, so the
// player's save (here: a home of the test's) is never touched, and it leaves nothing behind.
TEST(PlayScriptTest, WithoutADisplayTheDemoPlaysOnATemporaryDataDirectory) {
    hl::test::TempDir scratch;
    const fs::path home = scratch / "home";
    const fs::path tmp = scratch / "tmp";
    fs::create_directories(home);
    fs::create_directories(tmp);
    const fs::path out = scratch / "out.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home.string() + "' XDG_DATA_HOME='" +
                                (home / "data").string() + "' TMPDIR='" + tmp.string() + "' '" + kPlayScript.string() +
                                "' '" HEMLINE_BINARY "' --frames 120 > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = hl::test::ReadText(out);

    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("playing the headless autoplay demo"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(home / "data" / "hemline")) << "the demo wrote into the player's data directory";
    EXPECT_FALSE(fs::exists(home / ".local")) << text;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the demo's data directory was left behind";
}

}  // namespace
