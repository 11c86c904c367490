/*
 * Plays the boot and run scenes two ways and checks where a sideways drag and the run leave the
 * runner. The first test launches the game binary as a child process, steers it with a script file
 * and reads the JSON snapshot it writes. The second steps the World inside the test process, feeds
 * Input by hand and builds the snapshot directly. Its fixture opens the preferences, loads the
 * remote config and registers the scenes before the test loads the boot scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Snapshot.h"
#include "content/RunContent.h"
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/core/Vocabulary.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

using hl::test::ReadJson;
using hl::test::TempDir;

using hl::Input;
using hl::World;
using Json = nlohmann::json;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Where the first level puts the runner.
double StartZ() { return hl::content::RunContent::Get().levels.allLevels[0].fashionDesginerZPos; }

// A press in the lower half of the screen, dragged to the right, then released (script pixels, y down).
void WriteDragRight(const std::filesystem::path& file) {
    // The stream closes when this function returns, so the script is complete on disk before the
    // command that reads it starts.
    std::ofstream out(file);
    out << R"({"t":0.1,"down":[540,1500]})" "\n";
    // One move per sixtieth of a second: i = 1 gives x 555 at about 0.117 s, i = 12 gives x 720 at
    // 0.3 s.
    for (int i = 1; i <= 12; ++i) out << R"({"t":)" << 0.1 + i / 60.0 << R"(,"move":[)" << 540 + 15 * i << ",1500]}\n";
    out << R"({"t":0.5,"up":true})" "\n";
}

TEST(RunSceneBinary, AScriptedDragSteersTheRunnerRightBeforeTheRunStarts) {
    TempDir dir;
    WriteDragRight(dir.path() / "drag.jsonl");
    const std::string command = std::string(HEMLINE_BINARY) + " --headless --frames 60 --data-dir " + dir.path().string() +
                                " --script " + (dir.path() / "drag.jsonl").string() + " --snapshot " +
                                (dir.path() / "snap.json").string() + " --remote movement_speed=3";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Json snap = ReadJson(dir.path() / "snap.json");
    // Checked first because looking up a key in a const json value that is not an object throws.
    ASSERT_TRUE(snap.is_object());
    EXPECT_EQ(snap["scene"], 1);
    EXPECT_GT(snap["runner"]["localPosition"][0].get<double>(), 0.1);
    EXPECT_EQ(snap["runner"]["position"][2].get<double>(), StartZ());  // no tap to start: she stands
    EXPECT_EQ(snap["runner"]["totalMoney"], 0) << "a new player's starting cash";
    EXPECT_EQ(snap["gameManager"]["move"], false);
    EXPECT_EQ(snap["gameManager"]["leftAndRightFree"], true);
    EXPECT_EQ(snap["gameManager"]["first_inter_level"], 2);  // copied from the boot scene's RemoteHandler
    EXPECT_EQ(snap["currentDiamond"], 0);
    EXPECT_EQ(snap["prefs"]["Money"], 0);
}

// The same scenes in-process, with the tap to start given by hand until the screen flow exists.
class RunSceneTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        hl::Prefs::Open(dir.path());
        hl::RemoteConfig::Load(dir.path());
        hl::content::RegisterScenes();
    }
    // The input frame ends after the step, so whatever a test feeds before calling this is still
    // in place while the world steps.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            World::Get().Step(kDt);
            Input::EndFrame();
        }
    }
    TempDir dir;
};

TEST_F(RunSceneTest, OnceStartedSheAdvancesAtTheRemoteSpeedInTheSnapshot) {
    // The temporary stream closes at the end of this statement, so the Load below reads the whole
    // file; SetUp's Load ran before the file existed.
    std::ofstream(dir.path() / hl::RemoteConfig::kFileName) << R"({"movement_speed": 3.5})";
    hl::RemoteConfig::Load(dir.path());
    World::Get().LoadScene(scenes::kBoot);
    Frames(3);  // boot, then the run scene loads and starts
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    ASSERT_TRUE(RemoteHandler::instance);
    ASSERT_TRUE(GameManager::instance);

    GameManager::instance->StartGame();
    Input::FeedDown({540, 400});
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        Input::FeedMove({540.0f + 10.0f * i, 400});
        Frames(1);
    }
    Input::FeedUp();
    // 1 + 20 + 39 frames of 1/60 s make one second, so at 3.5 units per second she should be 3.5
    // past her start.
    Frames(39);  // 60 frames since the start

    const Json snap = hl::app::Snapshot::Build();
    EXPECT_GT(snap["runner"]["localPosition"][0].get<double>(), 0.1);
    EXPECT_NEAR(snap["runner"]["position"][2].get<double>(), StartZ() + 3.5, 1e-3);
    EXPECT_EQ(snap["gameManager"]["move"], true);
}

}  // namespace
