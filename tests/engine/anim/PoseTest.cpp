/*
 * Checks how a pose stores bones across refills, how two poses blend, and how bone names given as
 * text or interned meet. The refill cases run two fills through one Pose object and compare what
 * it holds with the second fill alone, so anything left from the first shows up. The blend tests
 * give some bones, or positions, to one side only. The last test refills one pose with changing
 * angles and compares each stored rotation with a fresh conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Pose.h"
#include "engine/runtime/Transform.h"

namespace hl {
namespace {

// A quarter turn about y. Its dot product with kStraight is cos 45°, about 0.71, so Same tells the
// two apart easily, while q and -q, which are the same rotation, count as equal.
const glm::quat kTurned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
const glm::quat kStraight{1.0f, 0.0f, 0.0f, 0.0f};

// Rotations are stored normalised: equal up to rounding.
bool Same(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// Keeps the pose's own entry order, so comparing the result also checks the order of the bones and
// that none is listed twice.
std::vector<std::string> Names(const Pose& pose) {
    std::vector<std::string> out;
    for (size_t i = 0; i < pose.size(); ++i) out.push_back(pose.entry(i).name.text());
    return out;
}

// One fill of a pose: each step sets a rotation (or, with a position, a position) of a bone.
struct Step {
    const char* bone;
    bool position;
};
struct RefillCase {
    const char* name;
    std::vector<Step> first, second;
    // In the order the second fill first named each bone: head before hips in "otherOrder",
    // although the first fill had hips first.
    std::vector<std::string> heldAfterSecond;
};

class PoseRefillTest : public ::testing::TestWithParam<RefillCase> {};

TEST_P(PoseRefillTest, AClearedPoseHoldsOnlyWhatTheNextFillSetEachBoneOnce) {
    // Both fills must use this one object, as a new Pose for the second would have nothing stale
    // to reveal.
    Pose pose;
    auto fill = [&pose](const std::vector<Step>& steps) {
        pose.Clear();
        for (const Step& s : steps) {
            if (s.position)
                pose.SetPosition(s.bone, glm::vec3(1, 2, 3));
            else
                pose.SetRotation(s.bone, kTurned);
        }
    };
    fill(GetParam().first);
    fill(GetParam().second);
    EXPECT_EQ(Names(pose), GetParam().heldAfterSecond);
    for (const std::string& name : GetParam().heldAfterSecond) {
        const Pose::Bone* b = pose.Find(name);
        ASSERT_NE(b, nullptr) << name;
        bool rotated = false, placed = false;
        // Works out from the steps which parts of this bone the second fill set. In "newBone" tail
        // gets only a position, so placed is true and rotated stays false.
        for (const Step& s : GetParam().second)
            if (name == s.bone) (s.position ? placed : rotated) = true;
        EXPECT_EQ(b->hasPosition, placed) << name << ": nothing of the first fill stays";
        // Checked both ways: a bone that got no rotation in the second fill must not still show
        // the quarter turn.
        EXPECT_EQ(Same(b->rotation, kTurned), rotated) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, PoseRefillTest,
    ::testing::Values(
        RefillCase{"sameOrder", {{"hips", true}, {"hips", false}, {"spine", false}}, {{"hips", true}, {"hips", false}, {"spine", false}},
                   {"hips", "spine"}},
        RefillCase{"otherOrder", {{"hips", false}, {"spine", false}, {"head", false}}, {{"head", false}, {"hips", false}},
                   {"head", "hips"}},
        RefillCase{"fewerBones", {{"hips", true}, {"spine", false}}, {{"spine", false}}, {"spine"}},
        RefillCase{"newBone", {{"hips", false}}, {{"hips", false}, {"tail", true}, {"hips", true}}, {"hips", "tail"}},
        RefillCase{"empty", {{"hips", false}}, {}, {}}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

TEST(PoseTest, BlendTakesABoneOnlyOneSideHoldsAsItIs) {
    Pose from;
    from.SetRotation("hips", kStraight);
    from.SetPosition("hips", glm::vec3(0, 0, 0));
    from.SetRotation("left", kTurned);
    Pose to;
    to.SetRotation("hips", kTurned);
    to.SetPosition("hips", glm::vec3(0, 2, 0));
    to.SetRotation("right", kTurned);
    to.BlendFrom(from, 0.5f);

    // Hips is on both sides and merges into one entry; left and right are on one side each, which
    // makes three.
    ASSERT_EQ(to.size(), 3u);
    const Pose::Bone* hips = to.Find("hips");
    // Halfway between no turn and 90° is 45°, and halfway between heights 0 and 2 is 1.
    EXPECT_NEAR(glm::angle(hips->rotation), glm::radians(45.0f), 1e-4f);
    EXPECT_FLOAT_EQ(hips->position.y, 1.0f);
    EXPECT_TRUE(Same(to.Find("left")->rotation, kTurned));
    EXPECT_TRUE(Same(to.Find("right")->rotation, kTurned));
}

TEST(PoseTest, BlendKeepsThePositionOfTheOnlySideThatHasOne) {
    Pose from;
    from.SetPosition("hips", glm::vec3(0, 4, 0));
    Pose to;
    to.SetRotation("hips", kTurned);
    // Mixing 4 with a default height of 0 would give 1 or 3 at this weight, so 4 shows that the
    // missing position takes no part. The second half swaps the sides: 8 must stay 8, not become 2
    // or 6.
    to.BlendFrom(from, 0.25f);
    EXPECT_TRUE(to.Find("hips")->hasPosition);
    EXPECT_FLOAT_EQ(to.Find("hips")->position.y, 4.0f);

    Pose placed;
    placed.SetPosition("hips", glm::vec3(0, 8, 0));
    Pose unplaced;
    unplaced.SetRotation("hips", kTurned);
    placed.BlendFrom(unplaced, 0.25f);
    EXPECT_FLOAT_EQ(placed.Find("hips")->position.y, 8.0f);
}

// Bones named by interned name and by text are one bone; angles set again give their own
// rotation, whatever was set on the bone in between or on other bones after a refill.
TEST(PoseBoneNameTest, InternedAndTextNamesMeetAndAnglesGiveTheirOwnRotation) {
    EXPECT_EQ(BoneName("Arm"), BoneName(std::string("Ar") + "m"));
    EXPECT_NE(BoneName("Arm"), BoneName("Arm "));
    EXPECT_EQ(BoneName("Arm").text(), "Arm");
    EXPECT_EQ(BoneName().text(), "");
    Pose pose;
    // The value {0, 90, 0} comes back after another one and then repeats, so a rotation kept from
    // an earlier fill and reused for the wrong angles would be caught. Leg gets the negated angles
    // to keep the two bones distinct.
    const glm::vec3 angles[] = {{0, 90, 0}, {10, 0, 0}, {0, 90, 0}, {0, 90, 0}, {0, 0, -30}};
    for (const glm::vec3& a : angles) {
        pose.Clear();
        pose.SetEulerAngles(BoneName("Leg"), -a);
        pose.SetEulerAngles(BoneName("Arm"), a);
        // Names by text the bone just set by interned name; the size of 2 below shows that no
        // second Arm was added.
        pose.SetPosition("Arm", {1, 2, 3});
        ASSERT_EQ(pose.size(), 2u);
        ASSERT_NE(pose.Find("Arm"), nullptr);
        EXPECT_EQ(pose.Find("Arm"), pose.Find(BoneName("Arm")));
        EXPECT_TRUE(Same(pose.Find("Arm")->rotation, glm::normalize(Transform::QuatFromEuler(a))));
        EXPECT_TRUE(Same(pose.Find("Leg")->rotation, glm::normalize(Transform::QuatFromEuler(-a))));
        EXPECT_TRUE(pose.Find("Arm")->hasPosition);
    }
}

}  // namespace
}  // namespace hl
