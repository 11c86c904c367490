/*
 * Steps a small world with a two-bone arm in it and compares where the hand ends up with where its
 * target stands. SetUp builds the chain of body, shoulder, elbow and hand and gives it to the IK
 * component as one limb. The tests then change the weight, the target or the animation, run
 * Frames, and read the hand's world position, which takes in the rotations of the bones above it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/VectorExpect.h"

namespace hl {
namespace {

using test::ExpectNear;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kNear = 1e-3f;

// A jury member's arm hanging from the shoulder at (0, 2, 0): upper arm and forearm
// one unit each, elbow slightly bent forward, the hand reaching for a target.
class FullBodyIKTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        GameObject& body = GameObject::Create("juror");
        shoulder = &GameObject::Create("upperArm", &body.transform());
        shoulder->transform().SetLocalPosition({0, 2, 0});
        elbow = &GameObject::Create("forearm", &shoulder->transform());
        elbow->transform().SetLocalPosition({0, -1, 0});
        elbow->transform().SetLocalEulerAngles({-10, 0, 0});
        hand = &GameObject::Create("hand", &elbow->transform());
        hand->transform().SetLocalPosition({0, -1, 0});
        target = &GameObject::Create("leftHandTarget");
        // The target is sqrt(0.64 + 0.16 + 0.25), about 1.02, from the shoulder. That is well
        // inside the arm's reach of 2, so the elbow has to bend to put the hand there.
        target->transform().SetPosition({0.8f, 1.6f, 0.5f});
        ik = &body.AddComponent<FullBodyIK>();
        ik->limbs.push_back({shoulder, elbow, hand, target});
        // Read before the first step, so it holds the pose with no solve in it.
        restingHand = hand->transform().position();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
    }
    glm::vec3 Hand() const { return hand->transform().position(); }

    GameObject* shoulder = nullptr;
    GameObject* elbow = nullptr;
    GameObject* hand = nullptr;
    GameObject* target = nullptr;
    FullBodyIK* ik = nullptr;
    glm::vec3 restingHand{0.0f};
};

TEST_F(FullBodyIKTest, WeightZeroLeavesThePoseAlone) {
    const glm::quat upper = shoulder->transform().localRotation();
    Frames(3);
    EXPECT_EQ(shoulder->transform().localRotation(), upper);
    ExpectNear(Hand(), restingHand, 1e-6f);
}

TEST_F(FullBodyIKTest, WeightOnePutsTheHandOnTheTargetAndKeepsBoneLengths) {
    ik->positionWeight = 1.0f;
    Frames(1);
    ExpectNear(Hand(), target->transform().position(), kNear);
    EXPECT_NEAR(glm::distance(shoulder->transform().position(), elbow->transform().position()), 1.0f, kNear);
    EXPECT_NEAR(glm::distance(elbow->transform().position(), Hand()), 1.0f, kNear);

    // The hand follows a moving target, as the raised score board does.
    target->transform().Translate({0, 0.5f, 0});
    Frames(1);
    ExpectNear(Hand(), target->transform().position(), kNear);
}

TEST_F(FullBodyIKTest, PartialWeightReachesPartWayWithoutDrifting) {
    ik->positionWeight = 0.5f;
    // In x the hand rests at 0 and the target is at 0.8, so halfway is 0.4. A solve that started
    // from its own last result would creep on to 0.6, then 0.7, which the 20 further frames would
    // show.
    const glm::vec3 halfway = glm::mix(restingHand, target->transform().position(), 0.5f);
    Frames(1);
    ExpectNear(Hand(), halfway, kNear);
    Frames(20);  // no clip rewrites the arm: each solve starts again from the given pose
    ExpectNear(Hand(), halfway, kNear);
    ik->positionWeight = 0.0f;
    Frames(1);
    ExpectNear(Hand(), restingHand, kNear);
}

TEST_F(FullBodyIKTest, OutOfReachStretchesTowardTheTarget) {
    // The target is 3 units from the shoulder but the arm is only 2 long, so the straight arm ends
    // at x = 2.
    target->transform().SetPosition({3, 2, 0});
    ik->positionWeight = 1.0f;
    Frames(1);
    ExpectNear(Hand(), {2, 2, 0}, 1e-2f);
}

TEST_F(FullBodyIKTest, MissingTargetSkipsTheLimb) {
    // The weight stays at 1, so a hand at rest can only come from the limb being skipped.
    ik->positionWeight = 1.0f;
    Destroy(*target);
    Frames(2);
    ExpectNear(Hand(), restingHand, 1e-6f);
}

TEST_F(FullBodyIKTest, SolvesOnTopOfTheAnimatedPose) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddClip(std::make_shared<AnimationClip>("raise", 1.0f, true, [](float, Pose& p) {
        p.SetEulerAngles("upperArm", {0, 0, 30});
        p.SetEulerAngles("forearm", {-10, 0, 0});
    }));
    controller->chooseClip = [](const AnimatorParameters&) { return std::string("raise"); };
    // The shoulder's parent is the body, which already has the IK component. The solve must still
    // come after the clip's pose, although the animator is added later.
    Animator& animator = shoulder->transform().parent()->gameObject().AddComponent<Animator>();
    animator.SetController(controller);
    ik->positionWeight = 1.0f;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        ExpectNear(Hand(), target->transform().position(), kNear);
    }
}

}  // namespace
}  // namespace hl
