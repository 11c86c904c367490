/*
 * Steps one gate model through the world at sixty frames a second and checks its price display,
 * purchase sequence, two kinds of refusal and destruction. The set-up bakes a floor, builds the
 * runner, the session object and a pair of models, then wires the links between them by hand.
 * Stepping also logs every change of the animator's "State" with its time and the model's heading,
 * and the timing checks search that log afterwards. Time therefore has to pass through the
 * fixture's own stepping helpers for those checks to find anything. The last test steps the world
 * directly, because the helpers read the model it has just destroyed.
 */
#include "game/core/AnotherModel.h"

#include <gtest/gtest.h>

#include "content/ModelPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/run/FashionDesigner.h"
#include "tests/support/FreshProcess.h"

using hl::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Two and a half frames is about 0.042 s, which absorbs the frame lost at the start of a tween and
// the rounding of times to whole frames.
constexpr float kFrameSlack = 2.5f * kStep;  // a tween begins on the frame after it is started

// A gate on a baked floor: the runner behind it, a pair of models, the session object.
class GateModelTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        hl::NavMeshGeometry floor;
        floor.AddFloorQuad({0.0f, 0.0f, 0.0f}, 60.0f, 80.0f);
        // A fatal failure inside SetUp makes GoogleTest skip the test body, which would otherwise
        // dereference pointers that are still null.
        ASSERT_TRUE(hl::NavMesh::Bake(floor));
        {
            World::BuildScope scope;
            session = &hl::GameObject::Create("GameManager").AddComponent<GameManager>();
            hl::GameObject& runnerObject = hl::GameObject::Create("FashionDesigner");
            runnerObject.transform().SetPosition({0.0f, 0.0f, 0.0f});
            runner = &runnerObject.AddComponent<FashionDesigner>();
            model = &ModelPrefab::Build("Left");
            neighbour = &ModelPrefab::Build("Right");
        }
        model->transform().SetPosition({-1.0f, 0.0f, 10.0f});
        neighbour->transform().SetPosition({1.0f, 0.0f, 10.0f});
        // The pair must point at each other: a purchase reaches the other model through this link
        // to switch off its collider.
        model->neighbourModel = neighbour;
        neighbour->neighbourModel = model;
        hl::GameObject& door = hl::GameObject::Create("Door");
        hl::GameObject& gate = hl::GameObject::Create("Gate");
        // The door starts under a parent so that the purchase test can see it being detached.
        door.transform().SetParent(&gate.transform());
        model->doorParent = &door;
        model->doorFadeImage = &door.AddComponent<hl::Image>();
        // Starting below full size lets the purchase test prove that the sequence scales this
        // object up to 1.
        model->animator->transform().SetLocalScale(glm::vec3(0.8f));
        // These frames let the new objects start, and they also put the first entry in the change
        // log.
        Step(3);
    }

    // The state is sampled once after each frame, so logged times are exact only to a frame, and a
    // state set and replaced within one frame leaves no entry.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            World::Get().Step(kStep);
            const int state = model->animator->GetInteger(states::kParameter);
            if (changes.empty() || changes.back().second != state) {
                changes.emplace_back(hl::Time::time(), state);
                headingAtChange.push_back(model->transform().eulerAngles().y);
            }
        }
    }
    // Adding 0.5 rounds to the nearest frame; without it, 0.6 s could come out as 35.99 frames and
    // be cut to 35 instead of 36.
    void StepFor(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
    int State() const { return model->animator->GetInteger(states::kParameter); }
    // When "State" last became `state`, in game seconds since `from`.
    float BecameAt(int state, float from) const {
        // Searching from the newest entry returns the latest change since `from`. In the purchase
        // test state 1 is entered twice, at the start and near 1.35 s, and this finds the second.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->second == state && it->first >= from) return it->first - from;
        // This failure is not fatal, so the test goes on; -1 then fails the caller's time check as
        // well.
        ADD_FAILURE() << "State never became " << state;
        return -1.0f;
    }

    GameManager* session = nullptr;
    FashionDesigner* runner = nullptr;
    AnotherModel* model = nullptr;
    AnotherModel* neighbour = nullptr;
    // Each entry pairs the game time with the new state, and headingAtChange grows alongside it,
    // index for index.
    std::vector<std::pair<float, int>> changes;
    std::vector<float> headingAtChange;  // the model's world yaw when "State" changed
};

TEST_F(GateModelTest, PriceLabelAndTagFollowTheRunnersCash) {
    model->value = 120;
    struct Case { int cash; bool affordable; };
    // Cash equal to the price is the boundary: 121 affords a price of 120, but 120 does not.
    for (Case c : {Case{121, true}, Case{120, false}, Case{0, false}}) {
        runner->totalMoney = c.cash;
        model->SetPrice();
        EXPECT_EQ(model->txtValue->text, "120$");
        EXPECT_EQ(model->tags[0]->activeSelf(), c.affordable) << c.cash;
        EXPECT_EQ(model->tags[1]->activeSelf(), !c.affordable) << c.cash;
    }
    ASSERT_TRUE(model->animatorOverrideController);
    EXPECT_EQ(model->animator->overrideController(), model->animatorOverrideController);
    EXPECT_EQ(model->animatorOverrideController->GetClip("pose"), model->animationClips[0]);

    model->SetRedTag();
    EXPECT_FALSE(model->tags[0]->activeSelf());
    EXPECT_TRUE(model->tags[1]->activeSelf());
}

TEST_F(GateModelTest, SetPriceWithoutALabelDoesNothing) {
    model->txtValue.reset();
    // Both tags on is a combination none of the priced cases above leaves behind, so finding them
    // unchanged shows that SetPrice stopped before touching them.
    model->tags[0]->SetActive(true);
    model->tags[1]->SetActive(true);
    model->SetPrice();
    EXPECT_TRUE(model->tags[0]->activeSelf());
    EXPECT_TRUE(model->tags[1]->activeSelf());
    EXPECT_FALSE(model->animatorOverrideController);
}

TEST_F(GateModelTest, PurchaseSequenceWalksAsideStandsTurnsAndFollows) {
    const float t0 = hl::Time::time();
    model->SetTurnAndWalk();
    // No frame has passed yet, so the checks from here to the first StepFor cover what the call
    // does at once, before any timed step.
    EXPECT_FLOAT_EQ(model->navmeshagent->baseOffset, 0.05f);
    EXPECT_FALSE(neighbour->gameObject().GetComponent<hl::BoxCollider>()->enabled());
    EXPECT_FALSE(model->navMeshObstacle->enabled());
    EXPECT_FALSE(model->doorParent->activeSelf());
    EXPECT_EQ(model->doorParent->transform().parent(), nullptr);
    EXPECT_EQ(model->forwardPos->transform().parent(), nullptr);
    EXPECT_TRUE(model->navmeshagent->hasPath());
    EXPECT_EQ(State(), 1);

    // 0.6 s lies after the stop at 0.35 s and before the walk resumes at 1.35 s, so the model is
    // seen standing.
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(model->canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(model->doorFadeImage->color.a, 0.0f);
    EXPECT_EQ(model->animator->transform().localScale(), glm::vec3(1.0f));
    EXPECT_NEAR(BecameAt(2, t0), 0.35f, kFrameSlack);
    EXPECT_TRUE(model->navmeshagent->isStopped());
    EXPECT_FALSE(model->move);

    StepFor(1.0f);
    // The walk resumes after 0.35 s of stepping aside and two further stages of 0.5 s, 1.35 s in
    // all; 1.6 s have passed by now.
    EXPECT_NEAR(BecameAt(1, t0), 0.35f + 0.5f + 0.5f, kFrameSlack);
    EXPECT_TRUE(model->move);
    EXPECT_FALSE(model->navmeshagent->isStopped());
    EXPECT_FLOAT_EQ(model->navmeshagent->speed, 4.0f);
    // Uses the heading logged when the state last changed, not the present one, because the agent
    // steers from that moment on.
    EXPECT_NEAR(headingAtChange.back(), 180.0f, 3.0f);  // turned (the agent may already steer a little)

    StepFor(2.5f);  // the animator's object settles facing along the track
    EXPECT_NEAR(model->animator->transform().localEulerAngles().y, 180.0f, 0.5f);
}

TEST_F(GateModelTest, AFollowerHeadsForTheRunnerOnlyWhileTheRunGoesOn) {
    model->SetTurnAndWalk();
    StepFor(1.6f);
    ASSERT_TRUE(model->move);
    runner->transform().SetPosition({0.0f, 0.0f, 20.0f});
    // The session's flag gates the following: with it on, the destination moves to 20; with it
    // off, the runner's jump to 30 leaves the destination at 20.
    session->move = true;
    Step(1);
    EXPECT_NEAR(model->navmeshagent->destination().z, 20.0f, 0.5f);
    session->move = false;
    runner->transform().SetPosition({0.0f, 0.0f, 30.0f});
    Step(1);
    EXPECT_NEAR(model->navmeshagent->destination().z, 20.0f, 0.5f);
}

TEST_F(GateModelTest, TurnedBackSheIsPushedFiveUnitsAndWalksOn) {
    const float z = model->transform().position().z;
    const float t0 = hl::Time::time();
    model->NotEnoughMoney(true);
    EXPECT_EQ(State(), 10);
    // The checks at 0.5 s and 0.9 s bracket the change at 0.75 s. The push takes her from z 10 to
    // z 5.
    StepFor(0.5f);
    EXPECT_EQ(State(), 10);
    StepFor(0.4f);
    EXPECT_NEAR(BecameAt(1, t0), 0.75f, kFrameSlack);
    EXPECT_NEAR(model->transform().position().z, z - 5.0f, 1e-3f);
    EXPECT_TRUE(model->navmeshagent->enabled());
}

TEST_F(GateModelTest, WhenTheRunFailsSheIsPushedBackAndBeaten) {
    // The push distance and its duration are read from the runner: with these values she goes from
    // z 10 to z 7 in 0.5 s, unlike the five units in 0.75 s of the test above.
    runner->hitZPos = 3.0f;
    runner->hitZSpeed = 0.5f;
    const float z = model->transform().position().z;
    const float t0 = hl::Time::time();
    model->NotEnoughMoney(false);
    EXPECT_FALSE(model->navmeshagent->enabled());
    EXPECT_EQ(State(), 10);
    StepFor(0.7f);
    EXPECT_NEAR(BecameAt(444, t0), 0.5f, kFrameSlack);
    EXPECT_NEAR(model->transform().position().z, z - 3.0f, 1e-3f);
    EXPECT_GE(model->animator->speed, 0.6f);
    EXPECT_LE(model->animator->speed, 1.0f);
}

TEST_F(GateModelTest, TheSequenceEndsWithTheModel) {
    model->SetTurnAndWalk();
    // At 0.2 s even the stop due at 0.35 s is still pending, so every later step of the sequence
    // outlives the model. The 120 frames that follow last 2 s, past the 1.35 s at which the walk
    // would resume.
    StepFor(0.2f);
    hl::Destroy(model->gameObject());
    for (int i = 0; i < 120; ++i) World::Get().Step(kStep);  // the timed steps and tweens never run on the destroyed model
    EXPECT_EQ(World::Get().Find("Left"), nullptr);
}

}  // namespace
