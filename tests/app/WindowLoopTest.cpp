#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/WindowLoop.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "tests/support/TextFiles.h"

namespace hl {
namespace {

// Its presence marks a process as the child, and for the window test its value also names the
// close event to send. Without that check first, the child would start children of its own.
constexpr const char* kChildVariable = "HEMLINE_WINDOW_CHILD";

// On Linux this link points to the running executable, so the child is the same build wherever the
// test was started from.
std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs this test again in a child process with `prefix` in front (xvfb-run, env)
// and the child variable set to `kind`; returns its exit status and output.
int RunChild(const std::string& prefix, const std::string& kind, std::string* output) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("hemline-window-" + std::to_string(getpid()) + "-" + kind + ".log")).string();
    const std::string cmd = prefix + " env " + kChildVariable + "=" + kind + " '" + SelfPath() +
                            "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + " > '" + log +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    *output = test::ReadText(log);
    std::filesystem::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In the child: opens the real window, lets a few frames run, then sends the close event.
int CloseAfterFrames(const std::string& kind) {
    World::Get().Reset();
    WindowOptions options;
    options.maxFrames = 600;  // a loop that ignores the event ends here and fails the check below
    int frames = 0;
    options.afterFrame = [&] {
        // The event is sent once, after the third frame. The counter goes on, so frames drawn
        // after the request show up in the total.
        if (++frames != 3) return;
        SDL_Event e{};
        if (kind == "esc") {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
        } else if (kind == "close") {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            e.type = SDL_QUIT;
        }
        SDL_PushEvent(&e);
    };
    const int rc = RunWindow(options);
    std::printf("window closed after %d frames, drawable %dx%d\n", frames, Screen::width(), Screen::height());
    // The loop must both return success and stop within a few frames of the event. Reaching the
    // 600 frame limit also returns, but fails on the count and gives 3.
    return rc == 0 && frames < 10 ? 0 : 3;
}

class WindowLoopTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowLoopTest, RealWindowClosesCleanly) {
    if (const char* kind = std::getenv(kChildVariable)) {
        const int rc = CloseAfterFrames(kind);
        // _Exit does not flush stdio buffers, and output redirected to a file is normally held in
        // one. Without this flush the line the parent searches for could be lost.
        std::fflush(stdout);
        std::_Exit(rc);
    }
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: apt-get install xvfb";
    std::string output;
    const int rc = RunChild("xvfb-run -a -s '-screen 0 1024x1280x24' env SDL_VIDEODRIVER=x11", GetParam(), &output);
    EXPECT_EQ(rc, 0) << output;
    // The count of 3 means that no further frame was drawn after the event. The 540x960 drawable
    // fits on the 1024x1280 virtual screen.
    EXPECT_NE(output.find("window closed after 3 frames, drawable 540x960"), std::string::npos) << output;
}

// Each value travels to the child as the variable's value. "esc" and "close" are matched by name
// there, and "quit" takes the remaining branch.
INSTANTIATE_TEST_SUITE_P(CloseEvents, WindowLoopTest, ::testing::Values("esc", "close", "quit"));

TEST(WindowLoopNoDisplay, SaysSoInOneLine) {
    if (std::getenv(kChildVariable)) {
        WindowOptions options;
        std::_Exit(RunWindow(options));
    }
    std::string output;
    // Both display variables are removed and the x11 driver is forced, so SDL cannot fall back to
    // another driver and open a window after all.
    const int rc = RunChild("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "nodisplay", &output);
    EXPECT_EQ(rc, 1) << output;
    EXPECT_NE(output.find("no display could be opened"), std::string::npos) << output;
    // One line: the message starts with "hemline:" and ends at the first line break.
    const size_t start = output.find("hemline: ");
    // Fatal, because substr below throws when its start is npos.
    ASSERT_NE(start, std::string::npos) << output;
    EXPECT_EQ(output.find("hemline: ", start + 1), std::string::npos) << output;
    // If no line break follows, the length comes out larger than the text and substr stops at its
    // end.
    const std::string line = output.substr(start, output.find('\n', start) - start);
    EXPECT_NE(line.find("--headless"), std::string::npos) << line;
}

// The game's set-up runs while the window opens; when it fails, its error is the one the
// caller sees, even where the window could not open either.
TEST(WindowLoopNoDisplay, SetUpErrorComesFirst) {
    if (std::getenv(kChildVariable)) {
        WindowOptions options;
        options.setUp = [] { throw std::runtime_error("the set-up failed"); };
        try {
            RunWindow(options);
        } catch (const std::runtime_error& e) {
            std::printf("caught: %s\n", e.what());
            std::fflush(stdout);
            std::_Exit(4);
        }
        std::_Exit(0);
    }
    std::string output;
    const int rc = RunChild("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "setupfails", &output);
    EXPECT_EQ(rc, 4) << output;
    EXPECT_NE(output.find("caught: the set-up failed"), std::string::npos) << output;
    EXPECT_EQ(output.find("no display could be opened"), std::string::npos) << output;
}

TEST(WindowLoopEvents, CloseRequests) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(IsCloseRequest(e));
    e.key.keysym.sym = SDLK_SPACE;
    EXPECT_FALSE(IsCloseRequest(e));
    // SDL_Event is a union, so the key fields share memory with the window fields. Clearing it
    // keeps the old key data from being read as part of the window event.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(IsCloseRequest(e));
    // Shares its event type with the close request, so the predicate has to look at the window
    // event's own code as well.
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    EXPECT_FALSE(IsCloseRequest(e));
}

}  // namespace
}  // namespace hl
