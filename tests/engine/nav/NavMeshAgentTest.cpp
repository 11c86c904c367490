/*
 * Walks navmesh agents over a baked floor in fixed 60 Hz steps and checks where they, and the
 * objects they sit on, end up. The fixture bakes the floor before a test makes its agents; a test
 * then sets a destination, runs Frames and measures with Ground or Pos. Several tests move, stop
 * or switch off an agent midway to see whether its destination survives. The bake tests at the end
 * start without a floor and check which geometry becomes walkable.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec3 kTarget(0, 0, 20);

// Distance in the x/z plane only, so the height of an object or its base offset does not count
// toward having arrived.
float Ground(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A floor 20 units wide and 40 long (x -10..10, z -10..30) baked as a navmesh.
class NavMeshAgentTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        NavMeshGeometry floor;
        floor.AddFloorQuad({0, 0, 10}, 20, 40);
        // A fatal failure here makes GoogleTest skip the test body, so no test walks on a floor
        // that was not baked.
        ASSERT_TRUE(NavMesh::Bake(floor));
    }

    NavMeshAgent& Agent(const std::string& name, glm::vec3 position) {
        GameObject& go = GameObject::Create(name);
        // The position is set before the component is added, so the agent starts out at its place
        // and not at the origin.
        go.transform().SetPosition(position);
        return go.AddComponent<NavMeshAgent>();
    }
    static glm::vec3 Pos(const NavMeshAgent& a) { return a.transform().position(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
    }
    // Turns seconds into a number of frames. The 60 must match kFrame, and the added 0.5 rounds
    // instead of truncating: 0.4 s gives 24.5, cut to 24.
    static int Seconds(float s) { return static_cast<int>(s * 60.0f + 0.5f); }
};

TEST_F(NavMeshAgentTest, TwoAgentsReachATargetTwentyUnitsAwayAndKeepApart) {
    NavMeshAgent& a = Agent("a", {-1, 0, 0});
    NavMeshAgent& b = Agent("b", {1, 0, 0});
    ASSERT_TRUE(a.SetDestination(kTarget));
    ASSERT_TRUE(b.SetDestination(kTarget));
    // Starts above any gap possible on this floor, whose diagonal is about 45, so the first frame
    // replaces it.
    float closest = 100.0f;
    for (int i = 0; i < Seconds(12); ++i) {
        Frames(1);
        closest = std::min(closest, Ground(Pos(a), Pos(b)));
    }
    // Both radii are 0.5: they may press a little but never walk through each other.
    EXPECT_GT(closest, 0.8f);
    // Both agents want the same point but cannot share it. With radii of 0.5 their centres stay
    // about 1 apart, so 1.5 leaves room for the one that has to stand beside it.
    EXPECT_LT(Ground(Pos(a), kTarget), 1.5f);
    EXPECT_LT(Ground(Pos(b), kTarget), 1.5f);
    EXPECT_NEAR(Pos(a).y, 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, StopHoldsAtOnceAndResumeWalksOn) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.SetDestination(kTarget);
    Frames(Seconds(1));
    a.SetStopped(true);
    EXPECT_TRUE(a.isStopped());
    const glm::vec3 held = Pos(a);
    // Makes sure the agent was really walking; otherwise holding still afterwards would prove
    // nothing.
    EXPECT_GT(held.z, 1.0f);
    Frames(Seconds(1));
    EXPECT_EQ(Pos(a), held);
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
    // A stop keeps the path, which is why the agent can walk on below without a new
    // SetDestination. ResetPath, in the next test, drops it.
    EXPECT_TRUE(a.hasPath());

    a.SetStopped(false);
    Frames(Seconds(8));
    EXPECT_LT(Ground(Pos(a), kTarget), 0.2f);
    EXPECT_LT(a.remainingDistance(), 0.2f);
}

TEST_F(NavMeshAgentTest, ResetPathMakesItStand) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.SetDestination(kTarget);
    Frames(Seconds(1));
    a.ResetPath();
    EXPECT_FALSE(a.hasPath());
    const glm::vec3 held = Pos(a);
    Frames(Seconds(1));
    EXPECT_EQ(Pos(a), held);
}

class NavMeshAgentSpeedTest : public NavMeshAgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavMeshAgentSpeedTest, WalksAtItsSpeed) {
    NavMeshAgent& a = Agent("a", {0, 0, -8});
    a.speed = GetParam();
    // Even the top speed of 8 is then reached within 8 ms, less than one frame, so the half second
    // before measuring is free of any run-up.
    a.acceleration = 1000.0f;
    // The way is 36 units long. The fastest case covers about 20 in its 2.5 s, so no agent slows
    // for its arrival while it is measured.
    a.SetDestination({0, 0, 28});
    Frames(Seconds(0.5f));
    const float start = Pos(a).z;
    Frames(Seconds(2));
    EXPECT_NEAR((Pos(a).z - start) / 2.0f, GetParam(), 0.05f * GetParam());
    EXPECT_NEAR(glm::length(a.velocity()), GetParam(), 0.05f * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Speeds, NavMeshAgentSpeedTest, ::testing::Values(1.0f, 3.5f, 8.0f));

TEST_F(NavMeshAgentTest, SpeedChangeTakesEffectWhileWalking) {
    NavMeshAgent& a = Agent("a", {0, 0, -8});
    a.acceleration = 1000.0f;
    a.speed = 2.0f;
    a.SetDestination({0, 0, 28});
    Frames(Seconds(1));
    // No new SetDestination follows, so the new speed has to act on the walk already under way.
    a.speed = 4.0f;
    Frames(Seconds(0.25f));
    const float start = Pos(a).z;
    Frames(Seconds(1));
    EXPECT_NEAR(Pos(a).z - start, 4.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, TurnsItsObjectTowardItsMotion) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});  // facing +x
    a.SetDestination({0, 0, 15});
    // At 120°/s the agent turns up to 48° of the 90° in this time, leaving about 42°. The last
    // part takes some 0.35 s, well within the second that follows.
    Frames(Seconds(0.4f));
    const float midway = a.transform().eulerAngles().y;
    EXPECT_GT(midway, 10.0f);  // 120°/s: not yet round
    EXPECT_LT(midway, 80.0f);
    Frames(Seconds(1));
    EXPECT_NEAR(a.transform().forward().z, 1.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, MovingTheObjectByHandWarpsTheAgent) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.SetDestination(kTarget);
    Frames(Seconds(1));
    a.transform().SetPosition({6, 0, 2});  // as a push-back tween would
    Frames(1);
    // The tolerance leaves room for the step the agent may walk in this same frame.
    EXPECT_LT(Ground(Pos(a), {6, 0, 2}), 0.2f);
    EXPECT_TRUE(a.hasPath());
    Frames(Seconds(10));
    EXPECT_LT(Ground(Pos(a), kTarget), 0.2f);
}

TEST_F(NavMeshAgentTest, StandingAgentStaysWhereItIsPutAndIsNotPushed) {
    NavMeshAgent& standing = Agent("standing", {0, 0, 5});
    // The height of 0.3 is off the floor on purpose: without a destination the agent must not pull
    // its object down to the navmesh.
    standing.transform().SetPosition({2, 0.3f, 3});
    Frames(5);
    EXPECT_EQ(Pos(standing), glm::vec3(2, 0.3f, 3));

    // The straight way from z -2 to 8 at x 2 runs right through the standing agent at z 3, so the
    // walker has to go around it.
    NavMeshAgent& walker = Agent("walker", {2, 0, -2});
    walker.SetDestination({2, 0, 8});
    Frames(Seconds(6));
    EXPECT_EQ(Pos(standing), glm::vec3(2, 0.3f, 3));
    EXPECT_LT(Ground(Pos(walker), {2, 0, 8}), 0.3f);
}

TEST_F(NavMeshAgentTest, FollowerTrailsARunnerMovedByHandAtHerPace) {
    NavMeshAgent& runner = Agent("runner", {0, 0, 0});
    NavMeshAgent& follower = Agent("follower", {2, 0, -3});
    follower.speed = 4.0f;
    float closest = 100.0f;
    float gapAtFiveSeconds = 0.0f;
    for (int i = 0; i < Seconds(7); ++i) {
        // Runs to z 19.6 in 7 s, still well inside the floor's end at 30. The runner has no
        // destination, so the velocity checked below comes from these moves alone.
        runner.transform().Translate({0, 0, 2.8f * kFrame});  // her own forward motion
        follower.SetDestination(Pos(runner));                 // set anew every frame, as followers do
        Frames(1);
        closest = std::min(closest, Ground(Pos(runner), Pos(follower)));
        // Taken about two seconds before the end. By then the faster follower has closed up, so an
        // unchanged gap means it is holding the runner's pace.
        if (i == Seconds(5)) gapAtFiveSeconds = Ground(Pos(runner), Pos(follower));
    }
    const float gap = Ground(Pos(runner), Pos(follower));
    EXPECT_NEAR(Pos(runner).x, 0.0f, 1e-6f);  // never pushed aside by her follower
    EXPECT_NEAR(glm::length(runner.velocity()), 2.8f, 0.01f);
    EXPECT_LT(Pos(follower).z, Pos(runner).z);
    EXPECT_GT(closest, 0.8f);
    EXPECT_LT(gap, 5.0f);
    EXPECT_NEAR(gap, gapAtFiveSeconds, 0.2f);  // keeps her pace instead of falling behind
}

TEST_F(NavMeshAgentTest, WarpPutsTheObjectOnTheNavmeshAndKeepsTheDestination) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.baseOffset = 0.05f;
    a.SetDestination(kTarget);
    // The height of 1.5 is not kept: the object lands on the floor at 0 plus its base offset of
    // 0.05.
    ASSERT_TRUE(a.Warp({3, 1.5f, 10}));
    EXPECT_NEAR(Pos(a).x, 3.0f, 1e-3f);
    EXPECT_NEAR(Pos(a).y, 0.05f, 0.02f);
    EXPECT_TRUE(a.hasPath());
    // This point is far off the floor. The failed warp must leave the agent and its destination
    // alone, as the walk to kTarget below shows.
    EXPECT_FALSE(a.Warp({100, 0, 100}));
    Frames(Seconds(8));
    EXPECT_LT(Ground(Pos(a), kTarget), 0.2f);
    EXPECT_NEAR(Pos(a).y, 0.05f, 0.02f);  // walking keeps the base offset above the floor
}

TEST_F(NavMeshAgentTest, CallsOnASwitchedOffAgentDoNothing) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.SetEnabled(false);
    EXPECT_FALSE(a.SetDestination(kTarget));
    a.SetStopped(true);
    // The stop was not taken on while the agent was off, so it is not reported either.
    EXPECT_FALSE(a.isStopped());
    EXPECT_FALSE(a.Warp({4, 0, 4}));
    EXPECT_FALSE(a.isOnNavMesh());
    Frames(Seconds(1));
    EXPECT_EQ(Pos(a), glm::vec3(0, 0, 0));

    // Switched on again it stands where its object is, with no destination.
    a.transform().SetPosition({1, 0, 1});
    a.SetEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    Frames(10);
    EXPECT_EQ(Pos(a), glm::vec3(1, 0, 1));
}

TEST_F(NavMeshAgentTest, SwitchingOffMidWalkLeavesTheObjectWhereItIs) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.SetDestination(kTarget);
    Frames(Seconds(1));
    a.gameObject().SetActive(false);
    const glm::vec3 left = Pos(a);
    EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    Frames(Seconds(1));
    EXPECT_EQ(Pos(a), left);
    a.gameObject().SetActive(true);
    // Switching off drops the destination, unlike SetStopped; a caller has to set it again after
    // switching on.
    EXPECT_FALSE(a.hasPath());
}

TEST_F(NavMeshAgentTest, AgentsSteerAroundAnObstacleUntilItIsSwitchedOff) {
    GameObject& rock = GameObject::Create("rock");
    // Right on the straight line to kTarget, so an agent that ignored the rock would pass almost
    // through its centre.
    rock.transform().SetPosition({0, 0.5f, 10});
    NavMeshObstacle& obstacle = rock.AddComponent<NavMeshObstacle>();
    obstacle.size = {3, 1, 3};
    // Half of the 3 unit side.
    EXPECT_FLOAT_EQ(obstacle.footprintRadius(), 1.5f);

    auto closestPass = [&](NavMeshAgent& a) {
        a.SetDestination(kTarget);
        float closest = 100.0f;
        for (int i = 0; i < Seconds(12); ++i) {
            Frames(1);
            closest = std::min(closest, Ground(Pos(a), rock.transform().position()));
        }
        EXPECT_LT(Ground(Pos(a), kTarget), 0.3f);
        return closest;
    };
    NavMeshAgent& first = Agent("first", {0, 0, 0});
    EXPECT_GT(closestPass(first), 1.7f);  // obstacle radius 1.5 plus most of its own 0.5
    EXPECT_EQ(rock.transform().position(), glm::vec3(0, 0.5f, 10));  // never pushed

    obstacle.SetEnabled(false);
    // The first agent now stands on kTarget and would keep the second from getting within 0.3 of
    // it.
    Destroy(first.gameObject());
    NavMeshAgent& second = Agent("second", {0, 0, 0});
    EXPECT_LT(closestPass(second), 1.0f);
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAgents) {
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    a.SetDestination(kTarget);
    Frames(Seconds(1));
    Time::SetTimeScale(0.0f);
    const glm::vec3 frozen = Pos(a);
    Frames(Seconds(1));
    EXPECT_EQ(Pos(a), frozen);
    Time::SetTimeScale(1.0f);
    Frames(Seconds(1));
    // More than a unit of progress with no new SetDestination shows that the path outlived the
    // freeze.
    EXPECT_GT(Pos(a).z, frozen.z + 1.0f);
}

TEST_F(NavMeshAgentTest, AgentCreatedBeforeTheBakeIsPlacedByIt) {
    // Removes the floor the fixture baked, so the agent is created with no navmesh at all.
    NavMesh::Clear();
    NavMeshAgent& a = Agent("a", {0, 0, 0});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination(kTarget));
    NavMeshGeometry floor;
    floor.AddFloorQuad({0, 0, 10}, 20, 40);
    ASSERT_TRUE(NavMesh::Bake(floor));
    // No frame runs between the bake and this check: the bake itself has to place agents that
    // already exist.
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.SetDestination(kTarget));
}

TEST_F(NavMeshAgentTest, AgentFarFromTheNavmeshTakesNoCalls) {
    NavMeshAgent& a = Agent("a", {50, 0, 50});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination(kTarget));
    Frames(5);
    EXPECT_EQ(Pos(a), glm::vec3(50, 0, 50));
}

TEST_F(NavMeshAgentTest, LoadingAnotherSceneClearsTheNavmesh) {
    // The scene sets up nothing, so no new bake can hide whether the old navmesh was cleared.
    World::Get().RegisterScene(1, [] {});
    World::Get().LoadScene(1);
    Frames(1);
    EXPECT_FALSE(NavMesh::isBaked());
}

TEST_F(NavMeshAgentTest, SamplePositionFindsTheNearestFloorPoint) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({2, 1, 5}, hit, 2.0f));
    EXPECT_NEAR(hit.position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.05f);
    // The floor is 5 below this point, beyond the search distance of 2; the first sample was only
    // 1 above it.
    EXPECT_FALSE(NavMesh::SamplePosition({2, 5, 5}, hit, 2.0f));
}

// Leaves out the floor of NavMeshAgentTest, since isBaked must still be false after the failed
// bakes.
class NavMeshBakeTest : public hl::test::FreshProcess {};

TEST_F(NavMeshBakeTest, GeometryWithoutAWalkableFloorBakesNothing) {
    EXPECT_FALSE(NavMesh::Bake(NavMeshGeometry{}));
    NavMeshGeometry wall;
    // Two triangles forming an upright square in the plane z = 0, too steep to walk on.
    wall.AddTriangles({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 1, 2, 0, 2, 3});
    EXPECT_FALSE(NavMesh::Bake(wall));
    EXPECT_FALSE(NavMesh::isBaked());

    NavMeshGeometry boxes;  // the top of a solid box is walkable
    // Centred at y -0.5 and 1 high, so its top is at y 0.
    boxes.AddBox({0, -0.5f, 0}, {10, 1, 10});
    ASSERT_TRUE(NavMesh::Bake(boxes));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f);
}

TEST_F(NavMeshBakeTest, SceneObjectsGiveTheirMeshesAndSolidBoxes) {
    GameObject& track = GameObject::Create("track");
    track.transform().SetPosition({0, 1, 0});
    auto quad = std::make_shared<Mesh>();
    quad->positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Wound so that the cross product of each triangle's edges points up, toward +y.
    quad->submeshes = {{0, 2, 1, 0, 3, 2}};
    track.AddComponent<MeshRenderer>().mesh = quad;
    GameObject& step = GameObject::Create("step", &track.transform());
    step.transform().SetLocalPosition({20, 0, 0});
    step.AddComponent<BoxCollider>().size = {4, 1, 4};
    GameObject& zone = GameObject::Create("zone", &track.transform());
    zone.transform().SetLocalPosition({-20, 0, 0});
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.size = {4, 1, 4};
    trigger.isTrigger = true;  // trigger volumes are not floor

    NavMeshGeometry geometry;
    // Only the parent is added; the step and the zone have to be found through it, with its height
    // of 1 applied to them.
    geometry.AddObject(track);
    ASSERT_TRUE(NavMesh::Bake(geometry));
    NavMeshHit hit;
    // Floors above the lowest one lie within a cell height (0.2) over their geometry.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 1.5f, 0}, hit, 1.0f));
    // The surface is at 1 and the bake may lie up to 0.2 above it, so the range checked is 1.0 to
    // 1.2. The box top at 1.5 gives 1.5 to 1.7 in the same way.
    EXPECT_NEAR(hit.position.y, 1.1f, 0.1f);
    ASSERT_TRUE(NavMesh::SamplePosition({20, 2, 0}, hit, 1.0f));  // the box's top, at y 1.5
    EXPECT_NEAR(hit.position.y, 1.6f, 0.1f);
    // The zone has the same size and height as the step, so this same kind of query would succeed
    // if triggers counted.
    EXPECT_FALSE(NavMesh::SamplePosition({-20, 1.5f, 0}, hit, 1.0f));
}

}  // namespace
}  // namespace hl
