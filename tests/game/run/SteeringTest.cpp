/*
 * Turns scripted finger events into steering and checks the resulting sideways position, heading,
 * model turn and forward walk. Events go in through the static Input calls and are picked up by
 * the next stepped frame, so a test feeds first, steps with Frame, then reads the state. On the
 * full stage the motion rig takes the finger sample within the frame; with only the finger reader,
 * the test asks for it through InputDeltaAsAngle. The smoothed delta and the ramp carry over
 * between frames, so adding or removing a frame or a sample changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/CoreObjects.h"
#include "content/RunnerRig.h"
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

// isfinite is false for NaN as well as for both infinities, so one bad component fails the whole
// value.
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// A run stage's session object with the runner's motion rig, stepped at 60 frames per second.
class SteeringTest : public hl::test::RunnerRigFixture {
protected:
    // Fills all four pointers from the new objects. They are plain borrowed pointers, so after a
    // world reset this has to run again before they are used, as the speed test does.
    void BuildStage() {
        World::BuildScope scope;
        BuildRemoteHandler();
        session = BuildGameManager().GetComponent<GameManager>();
        designer = &BuildRunnerRig().designer;
        input = designer->GetComponent<InputMovement>();
        controller = designer->GetComponent<MovementController>();
    }
    // Only the session and a finger reader, so the test itself takes each frame's sample.
    void BuildFingerOnly() {
        World::BuildScope scope;
        session = BuildGameManager().GetComponent<GameManager>();
        input = &hl::GameObject::Create("Finger").AddComponent<InputMovement>();
    }

    // LocalX, Origin and Model go through designer, which BuildFingerOnly leaves null, so a test
    // needs BuildStage before using them.
    float LocalX() const { return designer->transform().localPosition().x; }
    hl::Transform& Origin() const { return *designer->transform().Find("Origin"); }
    hl::Transform& Model() const { return *designer->transform().Find("Model"); }

    GameManager* session = nullptr;
    hl::GameObject* designer = nullptr;
    InputMovement* input = nullptr;
    MovementController* controller = nullptr;
};

TEST_F(SteeringTest, TheRampRisesFromATenthToOneAtSixtyFramesPerSecond) {
    BuildStage();
    Frame();
    Input::FeedDown({540, 400});
    std::vector<float> ramp;
    for (int i = 0; i < 9; ++i) {
        Frame();
        ramp.push_back(input->touchNormalizer);
    }
    // The ramp starts at 0.1 and gains 1/6 a frame, which is 10 per second at 60 frames. The cap
    // bites one frame late: 0.93333 is still below 1, so it grows to 1.1, and the following frame
    // sets it to 1.0.
    const std::vector<float> expected = {0.1f, 0.26667f, 0.43333f, 0.6f, 0.76667f, 0.93333f, 1.1f, 1.0f, 1.0f};
    ASSERT_EQ(ramp.size(), expected.size());
    for (size_t i = 0; i < ramp.size(); ++i) EXPECT_NEAR(ramp[i], expected[i], 1e-4f) << "frame " << i;
}

TEST_F(SteeringTest, APressWithoutMotionSteersNothing) {
    BuildFingerOnly();
    Input::FeedDown({300, 700});
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_EQ(input->InputDeltaAsAngle(), glm::vec2(0.0f));
    }
}

TEST_F(SteeringTest, TheFirstSidewaysDeltaOfEachPressIsSwallowedThenSmoothed) {
    BuildFingerOnly();
    const float m = 0.4f;
    const float s = 0.25f;
    // The second pass repeats the same events and must give the same zeros and formulas, which
    // holds only if the release cleared the smoothed value, the reference position and the ramp.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "first press" : "second press");
        Input::FeedDown({100, 500});
        Frame();
        EXPECT_EQ(input->InputDeltaAsAngle(), glm::vec2(0.0f));  // the first sample sets the reference
        Input::FeedMove({110, 500});
        Frame();
        EXPECT_EQ(input->InputDeltaAsAngle(), glm::vec2(0.0f));  // swallowed
        EXPECT_TRUE(input->firstDataReceived);

        Input::FeedMove({120, 500});
        Frame();
        float n = input->touchNormalizer;
        // Smoothing moves the previous value a fraction m towards the scaled finger delta, then
        // multiplies by the ramp. Here 10 * 0.25 = 2.5, and 0.4 of the way from 0 to 2.5 is 1.0,
        // so x1 equals n.
        const float x1 = n * (0.0f + m * (10.0f * s - 0.0f));
        EXPECT_FLOAT_EQ(input->InputDeltaAsAngle().x, x1);
        EXPECT_GT(x1, 0.0f);  // dragging right steers right

        Input::FeedMove({130, 500});
        Frame();
        n = input->touchNormalizer;
        // The previous result feeds the next one, ramp included: this is n * (0.6 * x1 + 1.0).
        // With n at 0.6 and x1 at 0.43333 it would be 0.756.
        const float x2 = n * (x1 + m * (10.0f * s - x1));
        EXPECT_FLOAT_EQ(input->InputDeltaAsAngle().x, x2);

        Input::FeedUp();
        Frame();
        EXPECT_EQ(input->InputDeltaAsAngle(), glm::vec2(0.0f));
        EXPECT_EQ(input->prevAngleV, glm::vec2(0.0f));
        EXPECT_FALSE(input->firstDataReceived);
        // An infinite x marks that there is no reference position, so the next press has to set
        // its own instead of measuring from where the last one ended.
        EXPECT_TRUE(std::isinf(input->lastMousePos.x));
        Frame();
        EXPECT_FLOAT_EQ(input->touchNormalizer, 0.1f);  // the ramp starts again
    }
}

TEST_F(SteeringTest, VerticalMotionIsNotSwallowedAndUpIsPositive) {
    BuildFingerOnly();
    Input::FeedDown({100, 500});
    Frame();
    // The result is dropped on purpose: this call only records y = 500 as the reference for the
    // move to 510.
    input->InputDeltaAsAngle();
    Input::FeedMove({100, 510});
    Frame();
    const glm::vec2 a = input->InputDeltaAsAngle();
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_FLOAT_EQ(a.y, input->touchNormalizer * 0.4f * 10.0f * 0.25f);
    // The flag belongs to sideways motion alone, so a purely vertical drag leaves the first
    // sideways delta still to be swallowed.
    EXPECT_FALSE(input->firstDataReceived);
}

TEST_F(SteeringTest, ASteeringStepMovesLocalXByTheSmoothedDelta) {
    BuildStage();
    Input::FeedDown({500, 400});
    Frame();
    Input::FeedMove({510, 400});
    Frame();  // swallowed
    EXPECT_EQ(LocalX(), 0.0f);
    Input::FeedMove({522, 400});
    Frame();
    // The delta is 522 - 510 = 12, not 22, because the swallowed sample still moved the reference
    // to 510. Before the ramp that gives 0.4 * 12 * 0.25 = 1.2.
    const float a = input->touchNormalizer * 0.4f * 12.0f * 0.25f;
    EXPECT_FLOAT_EQ(LocalX(), a * hl::Time::smoothDeltaTime() * 0.9f);
}

TEST_F(SteeringTest, LocalXStaysWithinTheTrackHoweverFarTheFingerMoves) {
    BuildStage();
    Input::FeedDown({540, 400});
    Frame();
    for (int i = 1; i <= 120; ++i) {
        Input::FeedMove({540.0f + 2000.0f * i, 400});
        Frame();
        EXPECT_LE(LocalX(), 1.7f);
    }
    EXPECT_EQ(LocalX(), 1.7f);
    for (int i = 1; i <= 120; ++i) {
        // The finger runs back 8000 units a frame, from 240540 down to -719460, so the opposite
        // edge is reached after starting hard against the right one.
        Input::FeedMove({540.0f + 2000.0f * (120 - 4 * i), 400});
        Frame();
        EXPECT_GE(LocalX(), -1.7f);
    }
    EXPECT_EQ(LocalX(), -1.7f);
}

TEST_F(SteeringTest, NothingChangesWhileSteeringIsOff) {
    BuildStage();
    Frame();
    session->leftAndRightFree = false;
    Input::FeedDown({540, 400});
    Frame();
    EXPECT_FALSE(input->dragging);
    EXPECT_FLOAT_EQ(input->touchNormalizer, 0.1f);
    // Ends the press made while steering was off, so the FeedDown after switching it on counts as
    // a new press with a new ramp.
    Input::FeedUp();
    Frame();

    session->leftAndRightFree = true;
    Frame();
    Input::FeedDown({540, 400});
    Frame(3);
    // Three frames of a still finger take the ramp through 0.1 and 0.26667 to 0.43333. Stopping
    // below 1 matters: a ramp that kept running while steering is off would show up in the
    // comparison below.
    const float ramp = input->touchNormalizer;
    const float x = LocalX();
    session->leftAndRightFree = false;
    for (int i = 1; i <= 10; ++i) {
        Input::FeedMove({540.0f + 50.0f * i, 400});
        Frame();
    }
    Input::FeedUp();
    Frame();
    EXPECT_FLOAT_EQ(input->touchNormalizer, ramp);
    EXPECT_TRUE(input->dragging);  // the release went unseen
    EXPECT_EQ(LocalX(), x);
}

TEST_F(SteeringTest, SpeedIsTheEditorValueUntilStartThenTheRemoteValue) {
    BuildStage();
    EXPECT_FLOAT_EQ(controller->speed, 2.1f);
    Frame();
    EXPECT_FLOAT_EQ(controller->speed, 2.8f);

    World::Get().Reset();
    // The override has to be in place before the new stage runs its first frame, because that is
    // when the controller replaces the 2.1 it was built with.
    hl::LaunchOptions::SetRemoteOverride("movement_speed", "3.5");
    BuildStage();
    Frame();
    EXPECT_FLOAT_EQ(controller->speed, 3.5f);
}

TEST_F(SteeringTest, SheWalksForwardOnlyWhileMotionIsOn) {
    BuildStage();
    hl::Transform& runner = designer->transform().root();
    Frame(30);
    EXPECT_EQ(runner.position(), glm::vec3(0.0f));
    session->StartGame();
    // Sixty frames make one second, so at 2.8 units per second she ends at z = 2.8.
    Frame(60);
    EXPECT_NEAR(runner.position().z, 2.8f, 1e-4f);
    EXPECT_EQ(runner.position().x, 0.0f);
    session->move = false;
    Frame(30);
    EXPECT_NEAR(runner.position().z, 2.8f, 1e-4f);
}

TEST_F(SteeringTest, TheHeadingTurnsTowardTheSteeringAndEasesBack) {
    BuildStage();
    Input::FeedDown({540, 400});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::FeedMove({540.0f + 20.0f * i, 400});
        Frame();
    }
    EXPECT_GT(Origin().forward().x, 0.05f);
    Input::FeedUp();
    // Three seconds without a finger are enough for the heading to ease back to straight ahead.
    Frame(180);
    EXPECT_NEAR(Origin().forward().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Origin().forward().z, 1.0f, 1e-3f);
}

TEST_F(SteeringTest, TheModelTurnsAboutTheHeadingsUpEachSteeringFrame) {
    BuildStage();
    Frame(60);
    // No finger is needed for this turn. After one second it amounts to -8 degrees, which the 0 to
    // 360 range reports as 352.
    EXPECT_NEAR(Model().localEulerAngles().y, 360.0f - 8.0f, 1e-2f);
}

TEST_F(SteeringTest, AZeroHeadingDirectionKeepsTheCurrentHeading) {
    BuildStage();
    // A track along +x: the forward axis has no z, so with no steering there is nothing to look along.
    designer->transform().root().SetLocalEulerAngles({0, 90, 0});
    Frame(60);
    EXPECT_TRUE(IsFinite(Origin().rotation()));
    EXPECT_NEAR(Origin().forward().x, 1.0f, 1e-4f);

    const glm::quat before = Origin().rotation();
    controller->HorizontalMove(0.0f);
    EXPECT_TRUE(IsFinite(Origin().rotation()));
    EXPECT_NEAR(glm::dot(Origin().rotation(), before), 1.0f, 1e-6f);
}

TEST_F(SteeringTest, AHeadingStoredWithTheOppositeSignStillEasesWithoutCancelling) {
    BuildStage();
    Frame();
    // A plain halfway blend of w = -1 with a target near w = 1 comes to about zero, which cannot
    // be normalised into a rotation. The signs have to be matched before blending.
    Origin().SetLocalRotation(glm::quat(-1, 0, 0, 0));  // the same rotation as straight ahead
    controller->HorizontalMove(0.05f);                   // factor 0.5: halfway to the target
    EXPECT_TRUE(IsFinite(Origin().rotation()));
    EXPECT_NEAR(Origin().forward().z, 1.0f, 1e-5f);
}

TEST_F(SteeringTest, TimeScaleZeroDuringADragLeavesEverythingFinite) {
    BuildStage();
    session->StartGame();
    Input::FeedDown({540, 400});
    Frame(10);
    hl::Time::SetTimeScale(0.0f);
    // Ten seconds of frames at scale zero let the smoothed frame time decay while the finger keeps
    // sending fresh deltas, so steering still runs with a vanishing time step.
    for (int i = 1; i <= 600; ++i) {
        Input::FeedMove({540.0f + 7.0f * i, 400});
        Frame();
    }
    EXPECT_LT(hl::Time::smoothDeltaTime(), 1e-30f);  // the smoothed frame time has run down to nothing
    EXPECT_TRUE(IsFinite(designer->transform().root().position()));
    EXPECT_TRUE(IsFinite(designer->transform().localPosition()));
    EXPECT_TRUE(IsFinite(Origin().rotation()));
    EXPECT_TRUE(IsFinite(Model().rotation()));
}

}  // namespace
