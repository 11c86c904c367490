/*
 * Checks how a transform stores and converts a pose: local against world values, Euler angles
 * against quaternions, and points between spaces. The tests create objects through
 * GameObject::Create, write a pose through one accessor and read it back through others, so that
 * each conversion is held to known numbers. Vectors are compared by Near and degrees by
 * SameAngles, since rounding and whole turns make exact equality useless here. The expected values
 * fix the axis conventions too: forward is +z, and a yaw of 90 degrees turns it to +x.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
    // The tolerance applies to x, y and z separately, not to the distance between the points, so
    // one component out of range is enough to fail.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Degrees differ by a whole turn at most (359.99999 and 0 are the same angle).
::testing::AssertionResult SameAngles(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        // After the remainder, d lies between 0 and 360, and the smaller of d and 360 - d is the
        // shorter way round. For 359.995 against 0, d is 359.995 and the other way is 0.005, which
        // passes the limit of 0.01.
        const float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
        if (std::min(d, 360.0f - d) > 1e-2f)
            return ::testing::AssertionFailure() << "axis " << i << ": " << actual[i] << " is not " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

class TransformTest : public hl::test::FreshProcess {};

TEST_F(TransformTest, ParentingKeepsTheWorldPoseByDefault) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({10, 0, 5});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("Child").transform();
    child.SetPosition({1, 2, 3});
    child.SetEulerAngles({0, 30, 0});

    // The world pose stays, so the local values must absorb the parent's: scale 1 / 2 = 0.5, and
    // yaw 30 - 90 = -60, which reads as 300.
    child.SetParent(&parent);
    EXPECT_TRUE(Near(child.position(), {1, 2, 3}));
    EXPECT_TRUE(SameAngles(child.eulerAngles(), {0, 30, 0}));
    EXPECT_TRUE(Near(child.lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(child.localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(SameAngles(child.localEulerAngles(), {0, 300, 0}));

    // The parent is yawed by 90 degrees, so a move along its own z would shift the child in x. The
    // expected z of 3 + 10 = 13 shows that Translate takes world axes here and that the parent's
    // scale of 2 does not stretch the shift.
    parent.Translate({0, 0, 10});
    EXPECT_TRUE(Near(child.position(), {1, 2, 13})) << "a child follows its parent";

    // Detaching keeps the world pose as well, so the local scale goes back from 0.5 to 1.
    child.SetParent(nullptr);
    EXPECT_TRUE(Near(child.position(), {1, 2, 13}));
    EXPECT_TRUE(Near(child.localScale(), {1, 1, 1}));
}

TEST_F(TransformTest, ParentingCanKeepTheLocalValuesInstead) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Transform& child = GameObject::Create("Child").transform();
    child.SetLocalPosition({0, 0, 1});
    // With false the local position stays and the world position changes: (0, 0, 1) turned by the
    // parent's yaw becomes (1, 0, 0), and adding (10, 0, 0) gives (11, 0, 0).
    child.SetParent(&parent, false);
    EXPECT_TRUE(Near(child.localPosition(), {0, 0, 1}));
    EXPECT_TRUE(Near(child.position(), {11, 0, 0})) << "one unit along the parent's forward, which is +x";
}

TEST_F(TransformTest, ParentingThatWouldMakeACycleIsRefused) {
    Transform& a = GameObject::Create("A").transform();
    Transform& b = GameObject::Create("B", &a).transform();
    // B is already below A, so this would close a loop. The refusal must leave both links as they
    // were, which the checks confirm from each end.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_TRUE(b.IsChildOf(a));
    EXPECT_EQ(a.Find("B"), &b);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 given;
        glm::vec3 expected;
    };
    // Each pitch stays within 90 degrees of level, where a rotation has one reading. Beyond that
    // it has two, as {100, 0, 0} and {80, 180, 180} are the same rotation, and a case could not
    // say which to expect.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},     {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},       {{-30, 0, 0}, {330, 0, 0}},       {{0, 0, -45}, {0, 0, 315}},
        {{45, 180, 0}, {45, 180, 0}},    {{80, 200, 300}, {80, 200, 300}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{-80, -170, -10}, {280, 190, 350}},
    };
    for (const Case& c : cases) {
        Transform& t = GameObject::Create("T").transform();
        t.SetEulerAngles(c.given);
        const glm::vec3 read = t.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        EXPECT_TRUE(SameAngles(read, c.expected)) << "given " << c.given.x << ", " << c.given.y << ", " << c.given.z;
        t.SetEulerAngles(read);
        EXPECT_TRUE(SameAngles(t.eulerAngles(), c.expected)) << "reading back and writing again changes nothing";
    }
}

// Looking straight up or down, y and z turn about the same axis: the reading folds them into y
// (y - z looking down at +90, y + z looking up at -90) and must still name the same rotation.
TEST_F(TransformTest, EulerAnglesStraightUpOrDownStillNameTheRotation) {
    struct Case {
        glm::vec3 given;
        glm::vec3 expected;
    };
    // Worked through: {90, 40, 30} gives 40 - 30 = 10, {90, 0, 30} gives -30, read as 330, and
    // {270, 200, 100} is the upward case, giving 200 + 100 = 300.
    const Case cases[] = {
        {{90, 0, 0}, {90, 0, 0}},     {{90, 40, 0}, {90, 40, 0}},    {{90, 40, 30}, {90, 10, 0}},
        {{90, 0, 30}, {90, 330, 0}},  {{-90, 40, 30}, {270, 70, 0}}, {{-90, 0, -30}, {270, 330, 0}},
        {{270, 200, 100}, {270, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "given " << c.given.x << ", " << c.given.y << ", " << c.given.z);
        const glm::quat q = Transform::QuatFromEuler(c.given);
        const glm::vec3 read = Transform::EulerFromQuat(q);
        EXPECT_TRUE(SameAngles(read, c.expected));
        const glm::quat again = Transform::QuatFromEuler(read);
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts; for unit quaternions it is 1 when they match.
        EXPECT_NEAR(std::abs(glm::dot(again, q)), 1.0f, 1e-5f) << "the reading is the same rotation";
    }
}

TEST_F(TransformTest, TinyNegativeAngleReadsAsZeroNot360) {
    // Floats near 360 are about 0.00003 apart, so adding 360 to -0.00001 rounds to exactly 360,
    // outside the half-open range.
    const glm::vec3 read = Transform::EulerFromQuat(Transform::QuatFromEuler({0, -1e-5f, 0}));
    EXPECT_LT(read.y, 360.0f);
}

TEST_F(TransformTest, ForwardUpAndRightFollowTheRotation) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, up, right;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = GameObject::Create("T").transform();
        t.SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t.forward(), c.forward)) << "yaw " << c.euler.y;
        EXPECT_TRUE(Near(t.up(), c.up));
        EXPECT_TRUE(Near(t.right(), c.right));
    }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = GameObject::Create("T").transform();
    t.SetPosition({1, 0, 1});
    // The argument is a point, not a direction: from (1, 0, 1) to (1, 0, -4) is five units along
    // -z, and forward comes back with length 1.
    t.LookAt({1, 0, -4});
    EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(SameAngles(t.eulerAngles(), {0, 180, 0}));
    t.SetForward({0, 0, 0});
    EXPECT_TRUE(Near(t.forward(), {0, 0, -1})) << "a zero direction keeps the rotation";
}

TEST_F(TransformTest, PointsConvertBetweenLocalAndWorld) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({0, 1, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    // Scale comes first, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (2, 1, 0). The inverse undoes these steps in the opposite order.
    EXPECT_TRUE(Near(parent.TransformPoint({0, 0, 1}), {2, 1, 0}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint({2, 1, 0}), {0, 0, 1}));
}

}  // namespace
}  // namespace hl
