#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/WindowLoop.h"
#include "content/Scenes.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/services/ReviewCard.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/run/FashionDesigner.h"

namespace hl {
namespace {

constexpr const char* kChildVariable = "HEMLINE_WINDOW_PLAY_CHILD";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A left-button mouse event at Input's pixel (origin bottom-left), in window coordinates.
void PushMouse(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x);
    const int y = Screen::height() - static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// In the child: the game's run stage in a real window, played with the mouse: a click
// on the prompt, then a drag to the right. Prints where she got to.
int PlayWithTheMouse() {
    World::Get().Reset();
    Prefs::OpenInMemory();
    GameManager::SessionStarted = true;  // a later run of the launch: the prompt comes at once
    content::RegisterScenes();
    World::Get().LoadScene(scenes::kBoot);
    ReviewCard::Create();

    WindowOptions options;
    options.maxFrames = 400;
    int frame = 0;
    bool started = false;
    options.afterFrame = [&] {
        ++frame;
        // Frames are paced by the wall clock here, so a slow machine can see the whole run
        // end before the last frame: note the start whenever it shows.
        started = started || (GameManager::instance && GameManager::instance->move);
        if (frame == 90) {
            const GameObject* tap = World::Get().Find("tapToStart");
            if (tap == nullptr) return;
            if (auto at = UiEventSystem::ScreenCenter(*tap)) PushMouse(SDL_MOUSEBUTTONDOWN, *at);
        }
        if (frame == 92) {
            if (const GameObject* tap = World::Get().Find("tapToStart"))
                if (auto at = UiEventSystem::ScreenCenter(*tap)) PushMouse(SDL_MOUSEBUTTONUP, *at);
        }
        const glm::vec2 grab(Screen::width() * 0.5f, Screen::height() * 0.3f);
        if (frame == 110) PushMouse(SDL_MOUSEBUTTONDOWN, grab);
        if (frame > 110 && frame <= 140) PushMouse(SDL_MOUSEMOTION, grab + glm::vec2(3.0f * (frame - 110), 0.0f));
        if (frame == 141) PushMouse(SDL_MOUSEBUTTONUP, grab + glm::vec2(90.0f, 0.0f));
        if (frame == 200) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    const int rc = RunWindow(options);
    const FashionDesigner* runner = FashionDesigner::instance.get();
    const glm::vec3 local = runner ? runner->transform().localPosition() : glm::vec3(0.0f);
    const bool running = GameManager::instance && GameManager::instance->move;
    std::printf("started %d running %d x %.2f z %.2f\n", started || running, running, local.x,
                runner ? runner->transform().position().z : 0.0f);
    World::Get().Reset();
    return rc;
}

TEST(WindowPlayTest, TheRunStagePlaysWithTheMouse) {
    if (std::getenv(kChildVariable)) {
        const int rc = PlayWithTheMouse();
        std::fflush(stdout);
        std::_Exit(rc);
    }
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: apt-get install xvfb";
    const std::string log =
        (std::filesystem::temp_directory_path() / ("hemline-window-play-" + std::to_string(getpid()) + ".log")).string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = "xvfb-run -a -s '-screen 0 1024x1280x24' env SDL_VIDEODRIVER=x11 " +
                            std::string(kChildVariable) + "=1 '" + self +
                            "' --gtest_filter=WindowPlayTest.TheRunStagePlaysWithTheMouse > '" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string output = ReadAll(log);
    std::filesystem::remove(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    float x = 0.0f, z = 0.0f;
    int started = 0, running = 0;
    const size_t at = output.find("started ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "started %d running %d x %f z %f", &started, &running, &x, &z), 4) << output;
    EXPECT_EQ(started, 1) << output;
    EXPECT_GT(x, 0.1f) << output;  // dragged right, steered right
}

}  // namespace
}  // namespace hl
