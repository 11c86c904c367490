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

}  // namespace
