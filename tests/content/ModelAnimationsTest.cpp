#include "content/ModelAnimations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/CharacterRig.h"

namespace {

using B = CharacterRig::Bone;

constexpr float kNudge = 0.08f;  // units a stance may move a skirt bone

// How far a clip's pose moves a skirt bone out of its rest place along z (+ ahead).
float SkirtOffset(const hl::AnimationClip& clip, float t, B bone) {
    hl::Pose pose;
    clip.Sample(t, pose);
    const hl::Pose::Bone* skirt = pose.Find(CharacterRig::Name(bone));
    return skirt ? skirt->position.z - CharacterRig::LocalRest(bone).z : 0.0f;
}

// Garments hang about as they are built while a model stands or poses (a leg set forward
// in a stance nudges the cloth a little); a stride moves the skirt bones far, front ahead
// and back behind.
TEST(ModelAnimationsTest, TheStrideMovesTheSkirtBonesAndStancesHardly) {
    const auto controller = ModelAnimations::Controller();
    std::vector<std::string> still = {"stand", "beaten", "pose"};
    for (int i = 1; i < ModelAnimations::kGatePoseCount; ++i) still.push_back("pose " + std::to_string(i));
    for (int i = 0; i < ModelAnimations::kShowcaseCount; ++i) still.push_back("showcase " + std::to_string(i));
    for (const std::string& name : still) {
        const auto clip = controller->FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        for (float t : {0.0f, 0.4f, 1.3f, 2.9f}) {
            EXPECT_NEAR(SkirtOffset(*clip, t, B::SkirtFront), 0.0f, kNudge) << name << " at " << t;
            EXPECT_NEAR(SkirtOffset(*clip, t, B::SkirtBack), 0.0f, kNudge) << name << " at " << t;
        }
    }
    const auto walk = controller->FindClip("walk");
    float ahead = 0.0f, behind = 0.0f;
    for (float t = 0.0f; t < walk->length(); t += 0.05f) {
        ahead = std::max(ahead, SkirtOffset(*walk, t, B::SkirtFront));
        behind = std::min(behind, SkirtOffset(*walk, t, B::SkirtBack));
    }
    EXPECT_GT(ahead, 2.0f * kNudge);
    EXPECT_LT(behind, -2.0f * kNudge);
}

// The "State" a stage sets picks the clip; a state of none of them falls to the gate's "pose"
// code, and a code with no stance of its own to the clip named "pose" (the model's override).
TEST(ModelAnimationsTest, EachStateAndPoseCodePlaysItsOwnClip) {
    struct Case {
        int state, pose;
        const char* clip;
    };
    const Case cases[] = {
        {1, 2, "walk"},        {2, 0, "stand"},       {10, 3, "pushed"},     {444, 1, "beaten"},
        {20, 0, "showcase 0"}, {21, 2, "showcase 1"}, {23, 0, "showcase 3"}, {24, 0, "pose"},
        {19, 2, "pose 2"},     {0, 1, "pose 1"},      {0, 3, "pose 3"},      {0, 4, "pose"},
        {0, 0, "pose"},        {0, -1, "pose"},       {100, 2, "pose 2"},
    };
    const auto controller = ModelAnimations::Controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "State " << c.state << ", pose " << c.pose);
        hl::AnimatorParameters p;
        p.SetInteger("State", c.state);
        p.SetInteger("pose", c.pose);
        const std::string clip = controller->chooseClip(p);
        EXPECT_EQ(clip, c.clip);
        EXPECT_NE(controller->FindClip(clip), nullptr) << "a clip the controller holds";
    }
}

}  // namespace
