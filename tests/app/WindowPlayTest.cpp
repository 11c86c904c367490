#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/WindowLoop.h"
#include "content/CoreObjects.h"
#include "content/DressingSnapshot.h"
#include "content/ModelPrefab.h"
#include "content/Scenes.h"
#include "content/ServiceCards.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/DressingStageController.h"
#include "engine/ui/RectTransform.h"
#include "game/run/FashionDesigner.h"
#include "game/ui/LevelCompleted.h"
#include "game/ui/UIController.h"
#include "tests/support/TextFiles.h"

namespace hl {
namespace {

constexpr const char* kChildVariable = "HEMLINE_WINDOW_PLAY_CHILD";
constexpr const char* kDressingChildVariable = "HEMLINE_WINDOW_DRESSING_CHILD";
constexpr const char* kLevelChildVariable = "HEMLINE_WINDOW_LEVEL_CHILD";

// Runs this test binary's case `test` again in a real window under xvfb, with `variable` set;
// fails unless it ran and exited cleanly, and gives back what it printed.
void RunChildUnderXvfb(const char* variable, const std::string& test, std::string& output) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: apt-get install xvfb";
    const std::string log =
        (std::filesystem::temp_directory_path() / ("hemline-window-play-" + std::to_string(getpid()) + ".log")).string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = "xvfb-run -a -s '-screen 0 1024x1280x24' env SDL_VIDEODRIVER=x11 " + std::string(variable) +
                            "=1 '" + self + "' --gtest_filter=WindowPlayTest." + test + " > '" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    output = test::ReadText(log);
    std::filesystem::remove(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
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
    content::BuildReviewCard();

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
            const GameObject* tap = World::Get().Find(controls::kTapToStart);
            if (tap == nullptr) return;
            if (auto at = UiEventSystem::ScreenCenter(*tap)) PushMouse(SDL_MOUSEBUTTONDOWN, *at);
        }
        if (frame == 92) {
            if (const GameObject* tap = World::Get().Find(controls::kTapToStart))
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

// Presses and releases the left button on a named control, two frames apart.
class MouseClicker {
public:
    // Starts a click on `name` if it is on screen and no click is under way.
    bool Click(const char* name, int frame) {
        if (downAt_ >= 0) return false;
        const GameObject* control = World::Get().Find(name);
        const std::optional<glm::vec2> at = control ? UiEventSystem::ScreenCenter(*control) : std::nullopt;
        if (!at) return false;
        Press(*at, frame);
        return true;
    }
    void Press(glm::vec2 at, int frame) {
        at_ = at;
        downAt_ = frame;
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
    }
    // Lets go two frames after the press.
    void AfterFrame(int frame) {
        if (downAt_ < 0 || frame < downAt_ + 2) return;
        PushMouse(SDL_MOUSEBUTTONUP, at_);
        downAt_ = -1;
    }

private:
    glm::vec2 at_{0.0f};
    int downAt_ = -1;
};

bool CoverOff() {
    const UIController* ui = UIController::instance.get();
    return ui && ui->transition && ui->transition->anchoredPosition().x >= UIController::kCoverRight;
}

// In the child: the first level of a fresh save in a real window, with the mouse only:
// the prompt after the intro, a straight run, a press and done in the dressing room,
// collect on the reward panel, until the second level's prompt shows. Prints the end state.
int PlayALevelWithTheMouse() {
    World::Get().Reset();
    Prefs::OpenInMemory();
    content::RegisterScenes();
    World::Get().LoadScene(scenes::kBoot);
    content::BuildReviewCard();

    WindowOptions options;
    options.maxFrames = 60 * 120;
    int frame = 0;
    int stage = 0;  // what was clicked: 1 prompt, 2 dressing-room press, 3 done, 4 collect, 5 the next prompt seen
    MouseClicker mouse;
    options.afterFrame = [&] {
        ++frame;
        mouse.AfterFrame(frame);
        const int scene = World::Get().activeScene();
        if (stage == 0 && scene == scenes::kRun && CoverOff() && mouse.Click(controls::kTapToStart, frame)) stage = 1;
        if (stage == 1 && Part2Controller::instance && CoverOff()) {
            mouse.Press({Screen::width() * 0.5f, Screen::height() * 0.95f}, frame);
            stage = 2;
        }
        const RectTransform* done = UIController::instance ? UIController::instance->doneBtn.get() : nullptr;
        if (stage == 2 && done && done->anchoredPosition().x == Part2Controller::kDoneButtonX && mouse.Click(controls::kDoneBtn, frame))
            stage = 3;
        const LevelCompleted* panel = UIController::instance ? UIController::instance->levelCompleted.get() : nullptr;
        if (stage == 3 && panel && panel->collectButton->transform().localScale().x == 1.0f &&
            mouse.Click(controls::kCollectButton, frame))
            stage = 4;
        if (stage == 4 && scene == scenes::kRun && World::Get().Find(controls::kTapToStart) && CoverOff()) {
            stage = 5;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    const int rc = RunWindow(options);
    std::printf("stage %d level %d diamonds %d scene %d\n", stage, GameManager::Level(), GameManager::Diamond(),
                World::Get().activeScene());
    World::Get().Reset();
    return rc;
}

TEST(WindowPlayTest, TheFirstLevelPlaysThroughWithTheMouseToTheNextLevelsPrompt) {
    if (std::getenv(kLevelChildVariable)) {
        const int rc = PlayALevelWithTheMouse();
        std::fflush(stdout);
        std::_Exit(rc);
    }
    std::string output;
    ASSERT_NO_FATAL_FAILURE(
        RunChildUnderXvfb(kLevelChildVariable, "TheFirstLevelPlaysThroughWithTheMouseToTheNextLevelsPrompt", output));
    int stage = 0, level = 0, diamonds = 0, scene = 0;
    const size_t at = output.find("stage ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "stage %d level %d diamonds %d scene %d", &stage, &level, &diamonds, &scene),
              4)
        << output;
    EXPECT_EQ(stage, 5) << output;
    EXPECT_EQ(level, 1) << output;
    EXPECT_GT(diamonds, 0) << output;
    EXPECT_EQ(scene, scenes::kRun) << output;
}

TEST(WindowPlayTest, TheRunStagePlaysWithTheMouse) {
    if (std::getenv(kChildVariable)) {
        const int rc = PlayWithTheMouse();
        std::fflush(stdout);
        std::_Exit(rc);
    }
    std::string output;
    ASSERT_NO_FATAL_FAILURE(RunChildUnderXvfb(kChildVariable, "TheRunStagePlaysWithTheMouse", output));
    float x = 0.0f, z = 0.0f;
    int started = 0, running = 0;
    const size_t at = output.find("started ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "started %d running %d x %f z %f", &started, &running, &x, &z), 4) << output;
    EXPECT_EQ(started, 1) << output;
    EXPECT_GT(x, 0.1f) << output;  // dragged right, steered right
}

// Two hired models under the registry, as a run leaves them: slot i wears top i.
void HireTwoModels() {
    GameObject& object = GameObject::Create("AnotherModelManager");
    AnotherModelManager& registry = object.AddComponent<AnotherModelManager>();
    for (int i = 0; i < 2; ++i) {
        AnotherModel& model = ModelPrefab::Build("Hired " + std::to_string(i), &registry.transform());
        model.forClothesId->bottomIds = {i};
        model.forClothesId->TopIds = {i};
        model.forClothesId->ShoesIds = {0};
        model.OpenClothes();
        registry.activeAnotherModels.emplace_back(&model);
    }
}

std::optional<glm::vec2> InputPoint(const nlohmann::json& entry) {
    if (!entry["x"].is_number() || !entry["y"].is_number()) return std::nullopt;
    return glm::vec2(entry["x"].get<float>(), static_cast<float>(Screen::height()) - entry["y"].get<float>());
}

std::optional<glm::vec2> GarmentPoint(const nlohmann::json& room, int slot, const char* category) {
    for (const auto& g : room["garmentsOnScreen"])
        if (g["slot"] == slot && g["category"] == category && g["hit"] == true) return InputPoint(g);
    return std::nullopt;
}

int TopOf(int slot) {
    const Part2Controller* room = Part2Controller::instance.get();
    if (room == nullptr || room->listOfAllActiveModels.size() <= static_cast<size_t>(slot)) return -1;
    const auto& tops = room->listOfAllActiveModels[static_cast<size_t>(slot)]->forClothes.listOfTop;
    for (size_t i = 0; i < tops.size(); ++i)
        if (tops[i]->isActive) return static_cast<int>(i);
    return -1;
}

constexpr float kRoomSettled = 1.2f;  // game seconds: the room's view is on and the cover has slid off

// In the child: the dressing room in a real window with two hired models; the mouse drags
// slot 0's top onto slot 1, then presses done once it has slid in. Prints the tops and
// whether the models were handed over.
int DressWithTheMouse() {
    World::Get().Reset();
    Prefs::OpenInMemory();
    GameManager::SessionStarted = true;
    GameManager::SetLevel(1);
    content::RegisterScenes();
    content::BuildRemoteHandler();
    HireTwoModels();
    World::Get().LoadScene(scenes::kDressing);

    WindowOptions options;
    options.width = 360;  // small, so a software renderer keeps up
    options.height = 640;
    options.maxFrames = 1500;
    int step = 0;
    glm::vec2 from(0.0f), to(0.0f);
    options.afterFrame = [&] {
        const nlohmann::json room = content::DressingSnapshot();
        if (room.is_null()) return;
        if (step == 0 && Time::time() >= kRoomSettled) {
            const auto top = GarmentPoint(room, 0, "top");
            const auto target = InputPoint(room["models"][1]);
            if (!top || !target) return;
            from = *top;
            to = *target;
            PushMouse(SDL_MOUSEBUTTONDOWN, from);
            step = 1;
        } else if (step >= 1 && step <= 20) {
            PushMouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(step) / 20.0f));
            ++step;
        } else if (step == 21) {
            PushMouse(SDL_MOUSEBUTTONUP, to);
            step = 22;
        } else if (step == 22 && room["doneBtn"]["shown"] == true && room["doneBtn"]["anchoredX"] == Part2Controller::kDoneButtonX) {
            if (const auto done = InputPoint(room["doneBtn"])) PushMouse(SDL_MOUSEBUTTONDOWN, *done);
            step = 23;
        } else if (step == 23) {
            if (const auto done = InputPoint(room["doneBtn"])) PushMouse(SDL_MOUSEBUTTONUP, *done);
            step = 24;
        } else if (step == 24 && room["handedOver"] == true) {
            std::printf("tops %d %d handedOver 1\n", TopOf(0), TopOf(1));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            step = 25;
        }
    };
    const int rc = RunWindow(options);
    if (step < 25) std::printf("tops %d %d handedOver 0 (stopped at step %d)\n", TopOf(0), TopOf(1), step);
    World::Get().Reset();
    return rc;
}

TEST(WindowPlayTest, TheDressingRoomPlaysWithTheMouse) {
    if (std::getenv(kDressingChildVariable)) {
        const int rc = DressWithTheMouse();
        std::fflush(stdout);
        std::_Exit(rc);
    }
    std::string output;
    ASSERT_NO_FATAL_FAILURE(RunChildUnderXvfb(kDressingChildVariable, "TheDressingRoomPlaysWithTheMouse", output));
    int top0 = -1, top1 = -1, handedOver = 0;
    const size_t at = output.find("tops ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "tops %d %d handedOver %d", &top0, &top1, &handedOver), 3) << output;
    EXPECT_EQ(top0, 1) << output;  // the two models swapped tops
    EXPECT_EQ(top1, 0) << output;
    EXPECT_EQ(handedOver, 1) << output;
}

}  // namespace
}  // namespace hl
