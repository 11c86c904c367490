/*
 * Builds the runner's rig without loading a scene and checks it twice: first that its components
 * and child objects are linked to one another, then that input and the remote speed move it. In
 * the motion test the speed override is set before the remote handler is built, and the handler
 * and game manager are built before the rig.
 */
#include "content/RunnerRig.h"

#include <gtest/gtest.h>

#include "content/CoreObjects.h"
#include "engine/input/Input.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/GameManager.h"
#include "game/run/ForwardMovement.h"
#include "game/run/InputMovement.h"
#include "game/run/MovementController.h"
#include "tests/support/RunnerRigFixture.h"

using hl::content::BuildGameManager;
using hl::content::BuildRemoteHandler;
using hl::content::BuildRunnerRig;
using hl::Input;
using hl::World;

namespace {

using RunnerRigTest = hl::test::RunnerRigFixture;

TEST_F(RunnerRigTest, TheRigWiresTheMotionComponentsTogether) {
    // Kept outside the block so that the build scope has closed before the checks look at the rig.
    hl::GameObject* built = nullptr;
    {
        World::BuildScope scope;
        built = &BuildRunnerRig().designer;
    }
    hl::GameObject& designer = *built;
    EXPECT_EQ(hl::Time::targetFrameRate(), 60);  // steering is tuned for 60 frames per second
    EXPECT_EQ(designer.name, "FashionDesigner");
    auto* controller = designer.GetComponent<MovementController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(designer.GetComponent<InputMovement>(), nullptr);
    ASSERT_NE(designer.transform().parent(), nullptr);
    EXPECT_NE(designer.transform().parent()->gameObject().GetComponent<ForwardMovement>(), nullptr);
    // Compares addresses, so the controller must refer to the designer's own child, not to another
    // object in the same place.
    EXPECT_EQ(&controller->origin->transform(), designer.transform().Find("Origin"));
    EXPECT_EQ(&controller->fashionDesignerModel->transform(), designer.transform().Find("Model"));
}

TEST_F(RunnerRigTest, ADragSteersHerRightAndTheRunCarriesHerAlongTheTrackAtTheRemoteSpeed) {
    hl::LaunchOptions::SetRemoteOverride("movement_speed", "3");
    GameManager* session = nullptr;
    hl::GameObject* designer = nullptr;
    {
        World::BuildScope scope;
        BuildRemoteHandler();
        session = BuildGameManager().GetComponent<GameManager>();
        designer = &BuildRunnerRig().designer;
    }
    // This frame comes before StartGame and adds nothing to the distance expected below.
    Frame(1);
    session->StartGame();  // the tap to start
    Input::FeedDown({540, 960});
    Frame(1);
    for (int i = 1; i <= 30; ++i) {
        Input::FeedMove({540.0f + 8.0f * i, 960});
        Frame(1);
    }
    Input::FeedUp();
    // 1 + 30 + 29 frames since the start make the 60 that the expected z of 3 rests on.
    Frame(29);

    EXPECT_GT(designer->transform().localPosition().x, 0.1f);
    // The root and the designer must reach the same z, so the drag may shift her sideways but not
    // forward within the rig.
    EXPECT_NEAR(designer->transform().root().position().z, 3.0f, 1e-3f);  // 60 frames at 3 units/s
    EXPECT_NEAR(designer->transform().position().z, 3.0f, 1e-3f);
}

}  // namespace
