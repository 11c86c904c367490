/*
 * Casts rays into small scenes built by each test and checks what Physics::Raycast and
 * Physics::RaycastAll report: which collider, how far, where, and with what normal. One fixture
 * places unit boxes along the z axis in front of a fixed ray, so the expected distances can be
 * worked out by hand. A second fixture derives from it and adds a bone-driven strip whose posed
 * shape is baked into a MeshCollider. There the bone must be moved first and the shape rebuilt
 * after, because the collider keeps the pose of its last bake.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/VectorExpect.h"

namespace hl {
namespace {

using test::ExpectNear;

constexpr float kNear = 1e-4f;

class RaycastTest : public hl::test::FreshProcess {
protected:
    // The collider keeps its default size of one unit, so a box at z = 5 presents its front face
    // at z = 4.5. The returned reference lets a test switch it off, turn it or destroy its object.
    BoxCollider& Box(const std::string& name, glm::vec3 position, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.layer = layer;
        return go.AddComponent<BoxCollider>();
    }
    // Gives an empty name when the hit holds no object, so a miss can be compared with "" without
    // touching a null pointer.
    static std::string HitName(const RaycastHit& hit) { return hit.gameObject() ? hit.gameObject()->name : ""; }

    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

// The nearest box is created second, so neither the first nor the last created can pass for the
// nearest.
TEST_F(RaycastTest, NearestHitWithPointNormalAndDistance) {
    Box("far", {0, 0, 15});
    Box("near", {0, 0, 5});
    Box("middle", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(HitName(hit), "near");
    EXPECT_NEAR(hit.distance, 4.5f, kNear);
    ExpectNear(hit.point, {0, 0, 4.5f}, kNear);
    ExpectNear(hit.normal, {0, 0, -1}, kNear);
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
}

// The face lies at 4.5, so a reach of 4.4 falls short and 4.6 gets there. With a direction of
// length 7, a reach counted in direction lengths would give a distance near 0.64 instead of 4.5.
TEST_F(RaycastTest, MaxDistanceAndDirectionLength) {
    Box("box", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(forward, hit, 4.4f));
    EXPECT_FALSE(hit.collider);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit, 4.6f));  // long direction vectors measure in world units
    EXPECT_NEAR(hit.distance, 4.5f, kNear);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

struct MaskCase {
    const char* name;
    LayerMask mask;
    // Boxes stand on layer 3, then 0, then 31 going away from the ray, so a mask holding both 0
    // and 31 expects "on0".
    const char* expected;  // "" for no hit
};

class RaycastMaskTest : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, OnlyLayersInTheMaskAreHit) {
    Box("on3", {0, 0, 5}, 3);
    Box("on0", {0, 0, 10}, 0);
    Box("on31", {0, 0, 15}, 31);
    RaycastHit hit;
    const bool any = Physics::Raycast(forward, hit, Physics::kInfinity, GetParam().mask);
    // The expected name is a const char*; wrapping it in std::string compares the text rather than
    // the addresses.
    EXPECT_EQ(any, std::string(GetParam().expected) != "");
    EXPECT_EQ(HitName(hit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{"everything", Layers::kEverything, "on3"},
                                           MaskCase{"nothing", Layers::kNothing, ""},
                                           MaskCase{"layer0", Layers::Mask(0), "on0"},
                                           MaskCase{"layer31", Layers::Mask(31), "on31"},
                                           MaskCase{"layer0and31", Layers::Mask(0) | Layers::Mask(31), "on0"},
                                           MaskCase{"unusedLayer", Layers::Mask(7), ""},
                                           MaskCase{"outOfRange", Layers::Mask(40), ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each box that must be ignored stands nearer than the trigger, so if one were still hit its name
// would show up instead. No world step runs after Destroy, so the collider has to drop out of
// casts at once.
TEST_F(RaycastTest, SwitchedOffHiddenAndDestroyedCollidersAreNotHit) {
    Box("off", {0, 0, 3}).SetEnabled(false);
    Box("hidden", {0, 0, 5}).gameObject().SetActive(false);
    Destroy(Box("destroyed", {0, 0, 7}).gameObject());
    BoxCollider& trigger = Box("trigger", {0, 0, 9});
    trigger.isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(HitName(hit), "trigger");  // trigger volumes are hit like solid boxes
}

// The ray starts at the centre of "around"; its far face at z = 0.5 must not count as a hit.
TEST_F(RaycastTest, RayStartingInsideABoxPassesOutOfIt) {
    Box("around", {0, 0, 0});
    Box("ahead", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(HitName(hit), "ahead");
}

TEST_F(RaycastTest, TurnedAndScaledBoxes) {
    BoxCollider& wide = Box("wide", {0, 0, 10});
    wide.transform().SetLocalScale({1, 1, 4});  // front face at z = 8
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 8.0f, kNear);

    // A unit box turned 45° about y shows an edge: the ray meets it at the corner.
    wide.transform().SetLocalScale({1, 1, 1});
    // The corner reaches half the diagonal of a unit square towards the ray, sqrt(0.5) or about
    // 0.707, so the distance is about 9.293. This needs the scale put back to 1 first.
    wide.transform().SetEulerAngles({0, 45, 0});
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.5f), kNear);
    // Slightly to the side, the ray hits a face whose normal is turned by 45°.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.1f, 0, 0}, {0, 0, 1}}, hit));
    // Either sign of x is accepted, while z must be negative because the normal faces back towards
    // the ray.
    EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), kNear);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), kNear);
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    Box("c", {0, 0, 15});
    Box("a", {0, 0, 5});
    Box("b", {0, 0, 10}, 2);
    // Spans x from 4.5 to 5.5, so the ray along x = 0 misses it.
    Box("aside", {5, 0, 10});
    const auto all = Physics::RaycastAll(forward);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(HitName(all[0]), "a");
    EXPECT_EQ(HitName(all[1]), "b");
    EXPECT_EQ(HitName(all[2]), "c");
    EXPECT_EQ(Physics::RaycastAll(forward, Physics::kInfinity, ~Layers::Mask(2)).size(), 2u);
    // The faces lie at 4.5, 9.5 and 14.5, so a reach of 12 leaves out "c".
    EXPECT_EQ(Physics::RaycastAll(forward, 12.0f).size(), 2u);
}

// A RaycastHit may outlive what it hit: after the step its collider, object and transform all read
// as empty rather than dangling.
TEST_F(RaycastTest, KeptHitReadsEmptyOnceTheColliderIsGone) {
    Box("box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    Destroy(*hit.gameObject());
    World::Get().Step(1.0f / 60.0f);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

// A garment-like skinned strip: a quad one unit wide in the x-y plane, every vertex
// bound to one bone, with its touch shape baked from the posed mesh.
class MeshColliderTest : public RaycastTest {
protected:
    void SetUp() override {
        RaycastTest::SetUp();
        bone = &GameObject::Create("bone");
        garment = &GameObject::Create("garment");
        garment->layer = 5;
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}};
        mesh->submeshes = {{0, 1, 2, 0, 2, 3}};
        Mesh::BoneWeights w;
        w.bone = {0, 0, 0, 0};
        w.weight = {1, 0, 0, 0};
        // One entry per vertex, each with full weight on bone 0. With an identity bind pose the
        // strip follows the bone rigidly.
        mesh->skin.assign(4, w);
        mesh->bindPoses = {glm::mat4(1.0f)};
        renderer = &garment->AddComponent<SkinnedMeshRenderer>();
        renderer->mesh = mesh;
        renderer->bones = {Ref<GameObject>(bone)};
        collider = &garment->AddComponent<MeshCollider>();
        // Comes last because the bake reads the mesh and bones set above.
        Rebuild();
    }
    // Bakes into a new mesh and hands it over to the collider, so later bone moves leave the shape
    // alone until this is called again.
    void Rebuild() {
        Mesh baked;
        renderer->BakeMesh(baked);
        collider->SetSharedMesh(nullptr);
        collider->SetSharedMesh(std::make_shared<Mesh>(std::move(baked)));
    }
    // Casts along z at half the strip's height, on the garment's layer only. With the bone at the
    // origin the strip covers x from -0.5 to 0.5.
    bool HitsAt(float x, RaycastHit& hit) {
        return Physics::Raycast(Ray{{x, 0.5f, -5}, {0, 0, 1}}, hit, 100.0f, Layers::Mask(5));
    }

    GameObject* bone = nullptr;
    GameObject* garment = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    MeshCollider* collider = nullptr;
};

TEST_F(MeshColliderTest, HitsTheBakedTrianglesFromEitherSide) {
    RaycastHit hit;
    // At x = 0 and y = 0.5 the ray meets the diagonal shared by both triangles, so the seam must
    // not let it through.
    ASSERT_TRUE(HitsAt(0.0f, hit));
    EXPECT_EQ(hit.collider.get(), collider);
    EXPECT_NEAR(hit.distance, 5.0f, kNear);
    ExpectNear(hit.normal, {0, 0, -1}, kNear);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0.5f, 5}, {0, 0, -1}}, hit));  // from behind
    // The normal turns to face the ray's origin, whichever side it comes from.
    ExpectNear(hit.normal, {0, 0, 1}, kNear);
    EXPECT_FALSE(HitsAt(0.7f, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0.5f, -5}, {0, 0, 1}}, hit, 100.0f, Layers::Mask(4)));
}

TEST_F(MeshColliderTest, RebuildInTheMovedPoseMovesTheHits) {
    bone->transform().SetPosition({3, 0, 0});
    RaycastHit hit;
    // Until it is rebuilt the shape stays as baked.
    EXPECT_TRUE(HitsAt(0.0f, hit));
    EXPECT_FALSE(HitsAt(3.0f, hit));

    Rebuild();
    EXPECT_FALSE(HitsAt(0.0f, hit));
    // The strip now covers x from 2.5 to 3.5.
    ASSERT_TRUE(HitsAt(3.0f, hit));
    ExpectNear(hit.point, {3, 0.5f, 0}, kNear);

    bone->transform().SetEulerAngles({0, 90, 0});  // turned edge-on: a ray along z meets nothing
    Rebuild();
    EXPECT_FALSE(HitsAt(3.0f, hit));
}

TEST_F(RaycastTest, MeshShapeMovesAndScalesWithItsObject) {
    GameObject& wall = GameObject::Create("wall");
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}};
    mesh->submeshes = {{0, 1, 2}, {0, 2, 3}};  // every submesh counts
    auto& shape = wall.AddComponent<MeshCollider>();
    shape.SetSharedMesh(mesh);
    wall.transform().SetPosition({0, 0, 2});
    wall.transform().SetLocalScale({2, 2, 2});
    RaycastHit hit;
    // In the mesh's own space this is (0.45, 0.75), below the diagonal and so in the first
    // submesh; the ray at (-0.9, 0.2) lands above it, in the second.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.9f, 1.5f, -5}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, kNear);
    ASSERT_TRUE(Physics::Raycast(Ray{{-0.9f, 0.2f, -5}, {0, 0, 1}}, hit));
    // Bounds are in world space: -0.5 and 1 in the mesh become -1 and 2 at scale 2.
    EXPECT_FLOAT_EQ(shape.bounds().min.x, -1.0f);
    EXPECT_FLOAT_EQ(shape.bounds().max.y, 2.0f);

    shape.SetSharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast(Ray{{0.9f, 1.5f, -5}, {0, 0, 1}}, hit));
}

}  // namespace
}  // namespace hl
