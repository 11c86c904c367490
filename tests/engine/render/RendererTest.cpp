/*
 * Renders small scenes offscreen and checks single pixels and the renderer's frame counters. Many
 * tests place a camera at z = -10 and flat-coloured boxes, draw a frame, and ask the camera's
 * WorldToScreenPoint which pixel to read, so the drawing is checked against the camera's own
 * projection. Switches under the renderer's features turn a path off so that a test can compare
 * both ways; the fixture resets them before each test. The closed-mesh cases need no surface and
 * call IsClosedOutward directly.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/HeapCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl {
namespace {

using test::Near;
using test::Str;

// The colour a pixel reads when nothing is drawn on it: kBackground in 0..255 terms, so the two
// must change together.
const glm::ivec3 kBlack{0, 0, 0};
const glm::vec4 kBackground{0, 0, 0, 1};

// The distance of 10 counts: the detail level test places its boxes by it, and the fading test
// orders its boxes along this line of sight.
Camera& MakeCamera(bool orthographic = false) {
    GameObject& go = GameObject::Create("Main Camera");
    go.tag = "MainCamera";
    go.transform().SetPosition(glm::vec3(0, 0, -10));
    auto& cam = go.AddComponent<Camera>();
    cam.orthographic = orthographic;
    cam.orthographicSize = 4.0f;
    cam.backgroundColor = kBackground;
    return cam;
}

MeshRenderer& MakeBox(const glm::vec3& at, const glm::vec4& color, const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& go = GameObject::Create("Box");
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = Primitives().AddBox(glm::vec3(0), size).BuildShared();
    // Unlit, so a pixel reads back the given colour times 255 whatever the light does.
    r.SetSharedMaterials({MakeMaterial("flat", color, false)});
    return r;
}

class RendererTest : public test::OffscreenTest {};

TEST_F(RendererTest, BoxIsDrawnWhereTheCameraProjectsIt) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        // The fixture's fresh start runs once per test, so a loop has to empty the World itself or
        // the last pass's camera and box would stay.
        World::Get().Reset();
        Camera& cam = MakeCamera(ortho);
        MakeBox(glm::vec3(2, 1.5f, 0), glm::vec4(1, 0, 0, 1), glm::vec3(0.6f));
        Render();
        const glm::vec3 at = cam.WorldToScreenPoint(glm::vec3(2, 1.5f, 0));
        EXPECT_TRUE(Near(Pixel(glm::vec2(at)), {255, 0, 0})) << Str(Pixel(glm::vec2(at)));
        // The point opposite through the view centre: an image turned upside down and left to
        // right at once would show red here.
        const glm::vec3 mirrored = cam.WorldToScreenPoint(glm::vec3(-2, -1.5f, 0));
        EXPECT_TRUE(Near(Pixel(glm::vec2(mirrored)), kBlack)) << Str(Pixel(glm::vec2(mirrored)));
        EXPECT_GT(at.x, kWidth / 2);  // +x is to the right, +y up
        EXPECT_GT(at.y, kHeight / 2);
    }
}

TEST_F(RendererTest, EachMaterialSlotColoursItsSubmesh) {
    Camera& cam = MakeCamera();
    GameObject& go = GameObject::Create("TwoTone");
    auto& r = go.AddComponent<MeshRenderer>();
    // Slot sets the submesh that the shapes after it go to, and submesh i takes material i: the
    // left box red, the right one blue.
    r.mesh = Primitives().Slot(0).AddBox(glm::vec3(-1, 0, 0), glm::vec3(1)).Slot(1).AddBox(glm::vec3(1, 0, 0), glm::vec3(1)).BuildShared();
    r.SetSharedMaterials({MakeMaterial("red", {1, 0, 0, 1}, false), MakeMaterial("blue", {0, 0, 1, 1}, false)});
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-1, 0, 0}))), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({1, 0, 0}))), {0, 0, 255}));

    // A renderer's own copy changes only that renderer.
    r.material(1)->color = glm::vec4(0, 1, 0, 1);
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({1, 0, 0}))), {0, 255, 0}));
}

TEST_F(RendererTest, FadedSurfacesBlendBackToFront) {
    Camera& cam = MakeCamera();
    // Created near first, so drawing in creation order would put the far one on top.
    MakeBox(glm::vec3(0, 0, -2), glm::vec4(0, 0, 1, 0.5f), glm::vec3(1, 1, 0.2f));
    // Larger and 4 units farther from the camera, so the centre pixel is covered by both boxes.
    MakeBox(glm::vec3(0, 0, 2), glm::vec4(1, 0, 0, 0.5f), glm::vec3(2, 2, 0.2f));
    // Clear of the other two on screen, so it blends with the black background alone: 0.25 * 255
    // is about 64.
    MakeBox(glm::vec3(0, 2, 0), glm::vec4(0, 1, 0, 0.25f), glm::vec3(1, 0.5f, 0.2f));
    Render();
    // Blue over (red over black): 0.5 blue + 0.25 red.
    const glm::ivec4 centre = Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, -2})));
    EXPECT_TRUE(Near(centre, {64, 0, 128}, 8)) << Str(centre);
    const glm::ivec4 faint = Pixel(glm::vec2(cam.WorldToScreenPoint({0, 2, 0})));
    EXPECT_TRUE(Near(faint, {0, 64, 0}, 8)) << Str(faint);
    // Alpha 0 draws nothing.
    World::Get().Reset();
    Camera& again = MakeCamera();
    MakeBox(glm::vec3(0), glm::vec4(1, 1, 1, 0.0f));
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(again.WorldToScreenPoint({0, 0, 0}))), kBlack));
}

// Skinned meshes are posed by the vertex shader, or on the CPU where that is switched off.
class SkinningPathTest : public test::OffscreenTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base goes first: its SetUp puts the features back to their defaults and would undo a
    // switch set earlier.
    void SetUp() override {
        OffscreenTest::SetUp();
        surface()->renderer().features.gpuSkinning = GetParam();
    }
};

// A box skinned to one bone of a rig, shown in flat yellow.
SkinnedMeshRenderer& MakeSkinnedBox(GameObject& rig, GameObject& bone) {
    Mesh mesh = Primitives().Bone(0).AddBox(glm::vec3(0), glm::vec3(0.8f)).Build();
    // An identity bind pose makes mesh space and bone space the same at rest, so moving the bone
    // by 2.5 moves the box by 2.5.
    mesh.bindPoses = {glm::mat4(1.0f)};
    // One offset per vertex, all alike, so the shape lifts the box without bending it: full
    // weight, 100, moves it up by 2.
    Mesh::BlendShape lift{"lift", std::vector<glm::vec3>(mesh.positions.size(), glm::vec3(0, 2, 0))};
    mesh.blendShapes.push_back(lift);
    auto& skin = rig.AddComponent<SkinnedMeshRenderer>();
    // Copies the mesh, so the blend shape has to be added before this line.
    skin.mesh = std::make_shared<const Mesh>(mesh);
    skin.bones = {Ref<GameObject>(&bone)};
    skin.SetSharedMaterials({MakeMaterial("skin", {1, 1, 0, 1}, false)});
    return skin;
}

TEST_P(SkinningPathTest, SkinnedMeshFollowsItsBoneAndBlendShapes) {
    Camera& cam = MakeCamera(true);
    GameObject& rig = GameObject::Create("Rig");
    GameObject& bone = GameObject::Create("Hand", &rig.transform());
    SkinnedMeshRenderer& skin = MakeSkinnedBox(rig, bone);

    bone.transform().SetLocalPosition(glm::vec3(2.5f, 0, 0));
    Render();
    // Tells which path posed the mesh; the pixels alone can't, as both paths should give the same
    // ones.
    EXPECT_EQ(stats().gpuSkinned, GetParam() ? 1 : 0);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({2.5f, 0, 0}))), {255, 255, 0}));
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, 0}))), kBlack));

    bone.transform().SetLocalPosition(glm::vec3(-2.5f, 0, 0));
    skin.SetBlendShapeWeight(0, 50.0f);  // half of the 2-unit lift
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-2.5f, 1, 0}))), {255, 255, 0}));
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({2.5f, 0, 0}))), kBlack));
    // The lifted box spans y from 0.6 to 1.4, the unlifted one from -0.4 to 0.4, so yellow here
    // would mean the lift was left out.
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-2.5f, -0.3f, 0}))), kBlack));

    skin.SetBlendShapeWeight(0, 0.0f);  // back to the shared rest shape
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-2.5f, 0, 0}))), {255, 255, 0}));
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-2.5f, 1, 0}))), kBlack));
}

// A box weighted evenly over as many bones as there are offsets, each bone placed at its
// offset along x: every weight a vertex has takes its share of the pose.
TEST_P(SkinningPathTest, EveryBoneWeightOfAVertexPosesIt) {
    struct Case {
        std::vector<float> offsets;
    };
    // The offsets of each case average 2.5, as (1 + 4) / 2 or 10 / 4, so the box lands on the same
    // spot. In the last two the early bones stay at 0: drop the last weight and the box shows at
    // the origin, where black is expected.
    const Case cases[] = {{{2.5f}}, {{1.0f, 4.0f}}, {{0.0f, 0.0f, 7.5f}}, {{0.0f, 0.0f, 0.0f, 10.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offsets.size() << " weights a vertex");
        World::Get().Reset();
        Camera& cam = MakeCamera(true);
        GameObject& rig = GameObject::Create("Rig");
        Mesh mesh = Primitives().AddBox(glm::vec3(0), glm::vec3(0.8f)).Build();
        const size_t n = c.offsets.size();
        Mesh::BoneWeights weights;
        for (size_t k = 0; k < n; ++k) {
            weights.bone[k] = static_cast<uint8_t>(k);
            // Equal shares that add up to 1, which keeps the box at its full size.
            weights.weight[k] = 1.0f / static_cast<float>(n);
        }
        mesh.skin.assign(mesh.positions.size(), weights);
        mesh.bindPoses.assign(n, glm::mat4(1.0f));
        auto& skin = rig.AddComponent<SkinnedMeshRenderer>();
        skin.mesh = std::make_shared<const Mesh>(mesh);
        for (size_t k = 0; k < n; ++k) {
            GameObject& bone = GameObject::Create("Bone", &rig.transform());
            bone.transform().SetLocalPosition(glm::vec3(c.offsets[k], 0, 0));
            // Bone k must go in at index k, since the weights and bindPoses refer to it by that
            // index.
            skin.bones.push_back(Ref<GameObject>(&bone));
        }
        skin.SetSharedMaterials({MakeMaterial("skin", {1, 1, 0, 1}, false)});
        Render();
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({2.5f, 0, 0}))), {255, 255, 0}));
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, 0}))), kBlack));
    }
}

// A lit skinned box under a turned rig, scaled alike, unevenly or mirrored, shades the same
// posed by the vertex shader as posed on the CPU.
TEST_F(RendererTest, SkinnedMeshesShadeAlikeOnBothPathsUnderAnyScale) {
    constexpr int kTolerance = 8;             // per channel
    constexpr size_t kMostOffPixels = 8;      // edges may round either way
    constexpr size_t kLeastBoxPixels = 1000;  // the box shows large
    // Under the uneven scale a normal does not turn the way a position does, and the negative x
    // mirrors the box, which reverses the winding of its triangles. Either can go wrong in one
    // path while the positions still match.
    const glm::vec3 scales[] = {glm::vec3(1.5f), glm::vec3(2.0f, 1.0f, 0.5f), glm::vec3(-1.5f, 1.5f, 1.5f)};
    for (const glm::vec3& scale : scales) {
        SCOPED_TRACE(testing::Message() << "scale " << scale.x << ", " << scale.y << ", " << scale.z);
        World::Get().Reset();
        MakeCamera(true);
        GameObject& rig = GameObject::Create("Rig");
        rig.transform().SetRotation(Transform::QuatFromEuler({20, 35, 0}));
        rig.transform().SetLocalScale(scale);
        GameObject& bone = GameObject::Create("Bone", &rig.transform());
        bone.transform().SetLocalRotation(Transform::QuatFromEuler({0, 0, 25}));
        SkinnedMeshRenderer& skin = MakeSkinnedBox(rig, bone);
        // Replaces the flat material: only lighting makes a wrong normal visible.
        skin.SetSharedMaterials({MakeMaterial("skin", {0.9f, 0.8f, 0.2f, 1}, true)});
        std::vector<uint8_t> byPath[2];
        for (const bool gpu : {false, true}) {
            surface()->renderer().features.gpuSkinning = gpu;
            Render();
            byPath[gpu] = pixels();
        }
        size_t off = 0, box = 0;
        for (size_t i = 0; i < byPath[0].size(); i += 4) {
            int d = 0;
            for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(byPath[0][i + k]) - int(byPath[1][i + k])));
            off += d > kTolerance ? 1 : 0;
            box += byPath[0][i] + byPath[0][i + 1] > 0 ? 1 : 0;
        }
        // Two blank frames would agree perfectly, so the box must be seen to have been drawn.
        EXPECT_GE(box, kLeastBoxPixels);
        EXPECT_LE(off, kMostOffPixels);
    }
}

// View culling judges a skinned mesh by where its bones put it, not by its rest shape.
TEST_P(SkinningPathTest, SkinnedMeshIsJudgedInViewByItsPose) {
    Camera& cam = MakeCamera(true);
    GameObject& rig = GameObject::Create("Rig");
    GameObject& bone = GameObject::Create("Hand", &rig.transform());
    MakeSkinnedBox(rig, bone);
    bone.transform().SetLocalPosition(glm::vec3(40, 0, 0));  // the rest shape is in view, the pose far off
    Render();
    Render();  // the CPU path judges by the last pose
    EXPECT_EQ(stats().culled, 1);
    rig.transform().SetPosition(glm::vec3(-40, 0, 0));  // the rest shape is out of view, the pose at the centre
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, 0}))), {255, 255, 0}));
    EXPECT_EQ(stats().culled, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, SkinningPathTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "VertexShader" : "Cpu"; });

TEST_F(RendererTest, RenderersOutOfViewAreSkippedUnlessCullingIsOff) {
    Camera& cam = MakeCamera();
    MakeBox(glm::vec3(0), glm::vec4(0, 1, 0, 1));
    MakeBox(glm::vec3(0, 0, -20), glm::vec4(1, 0, 0, 1));  // behind the camera
    MakeBox(glm::vec3(60, 0, 0), glm::vec4(1, 0, 0, 1));   // far to the side
    Render();
    EXPECT_EQ(stats().culled, 2);
    EXPECT_EQ(stats().meshSubsets, 1);
    EXPECT_EQ(stats().triangles, 12);  // a box's
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, 0}))), {0, 255, 0}));
    surface()->renderer().features.viewCulling = false;
    Render();
    EXPECT_EQ(stats().culled, 0);
    // With culling off all three boxes are sent, 3 * 12 = 36 triangles, though the picture stays
    // as it was since the other two lie outside the view.
    EXPECT_EQ(stats().meshSubsets, 3);
    EXPECT_EQ(stats().triangles, 36);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, 0}))), {0, 255, 0}));
}

// A renderer with coarser levels draws the coarsest whose error shows under a pixel where its detail
// sphere comes nearest the camera, and its mesh with the switch off. Levels here are boxes ever wider,
// so what shows beside the narrow mesh tells the level.
TEST_F(RendererTest, TheCoarsestLevelWhoseErrorShowsUnderAPixelIsDrawn) {
    // At depth 1 a unit spans 208 of the fixture's 240 rows: an error of 0.01 shows under a pixel from
    // 2.1 units on, one of 0.05 from 10.4 on.
    struct Case {
        const char* what;
        float depth;     // of the renderer from the camera, units
        float radius;    // of its detail sphere
        int scale;       // of the fixture's size
        bool farMeshes;  // the renderer's switch
        int level;       // drawn: -1 the mesh, else the level
    };
    // The level follows from error * 208 * scale / distance, which must stay below 1 pixel. At 3
    // units level 0 gives 0.01 * 208 / 3 = 0.69 and is drawn; with twice the rows it gives 1.39
    // and the mesh is drawn. A radius of 10 at depth 14 brings the distance down to 4, where level
    // 1 gives 2.6 and level 0 only 0.52. A radius of 20 takes in the camera, so no distance is
    // left and the mesh stays.
    for (const Case c : {Case{"near", 1.5f, 0.0f, 1, true, -1}, Case{"mid", 5.0f, 0.0f, 1, true, 0},
                         Case{"far", 14.0f, 0.0f, 1, true, 1}, Case{"far, switched off", 14.0f, 0.0f, 1, false, -1},
                         Case{"far, its sphere reaching to 4 units", 14.0f, 10.0f, 1, true, 0},
                         Case{"at 3 units", 3.0f, 0.0f, 1, true, 0}, Case{"at 3 units, twice the rows", 3.0f, 0.0f, 2, true, -1},
                         Case{"the camera inside its sphere", 14.0f, 20.0f, 1, true, -1}}) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        surface()->Resize(kWidth * c.scale, kHeight * c.scale);
        Camera& cam = MakeCamera();
        // The camera stands at z = -10, so depth - 10 is the box's z: depth 14 gives z = 4.
        MeshRenderer& box = MakeBox(glm::vec3(0, 0, c.depth - 10.0f), glm::vec4(0, 1, 0, 1), glm::vec3(0.5f, 0.2f, 0.2f));
        // Listed from fine to coarse, the error rising with the index. The widths 1 and 2 against
        // the mesh's 0.5 are what tells them apart on screen.
        box.detailLevels = std::make_shared<std::vector<DetailLevel>>(std::vector<DetailLevel>{
            {Primitives().AddBox(glm::vec3(0), glm::vec3(1.0f, 0.2f, 0.2f)).BuildShared(), 0.01f},
            {Primitives().AddBox(glm::vec3(0), glm::vec3(2.0f, 0.2f, 0.2f)).BuildShared(), 0.05f}});
        box.detailRadius = c.radius;
        surface()->renderer().features.farMeshes = c.farMeshes;
        Render();
        EXPECT_EQ(stats().far, c.level >= 0 ? 1 : 0);
        // Twelve triangles make one box, so a level replaces the mesh and is not drawn on top of
        // it.
        EXPECT_EQ(stats().triangles, 12);
        for (int level = 0; level < 2; ++level) {
            // Half widths are 0.25 for the mesh, 0.5 for level 0 and 1 for level 1, so 0.4 lies in
            // both levels but not in the mesh, and 0.8 in level 1 alone.
            const float x = level == 0 ? 0.4f : 0.8f;  // inside that level's box, outside the finer ones
            const glm::ivec4 beside = Pixel(glm::vec2(cam.WorldToScreenPoint({x, 0, c.depth - 10.0f})));
            EXPECT_TRUE(Near(beside, c.level >= level ? glm::ivec3(0, 255, 0) : kBlack)) << "level " << level << ": " << Str(beside);
        }
    }
    surface()->Resize(kWidth, kHeight);
}

TEST_F(RendererTest, RenderersSharingAMeshAreDrawnInOneCallEachInItsColour) {
    Camera& cam = MakeCamera(true);
    const MeshPtr cube = Primitives().AddBox(glm::vec3(0), glm::vec3(0.6f)).BuildShared();
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        MeshRenderer& r = MakeBox(glm::vec3(-2.4f + 1.2f * i, 0, 0), colours[i]);
        // Sharing the mesh object is what lets the boxes be drawn together; their materials stay
        // separate, so the colour has to travel with each instance.
        r.mesh = cube;
    }
    Render();
    EXPECT_EQ(stats().drawCalls, 1);
    EXPECT_EQ(stats().instanced, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-2.4f + 1.2f * i, 0, 0}))), glm::ivec3(colours[i] * 255.0f)))
            << "box " << i;
    surface()->renderer().features.instancing = false;
    Render();
    EXPECT_EQ(stats().drawCalls, 5);
    EXPECT_EQ(stats().instanced, 0);
}

// An open surface keeps both sides; a closed one may skip its back faces, so its inside never shows.
// The mesh judged whole (a plane and a box apart), and a mesh marked by its builder (both in one
// mesh, the plane's range marked open).
TEST_F(RendererTest, AnOpenSurfaceShowsItsUnderside) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "judged whole");
        World::Get().Reset();
        GameObject& camGo = GameObject::Create("Cam");
        auto& cam = camGo.AddComponent<Camera>();
        cam.backgroundColor = kBackground;
        // The small z offset keeps the view from running exactly along the up axis, where a
        // look-at has no definite roll.
        camGo.transform().SetPosition(glm::vec3(0, -4, -0.01f));
        camGo.transform().LookAt(glm::vec3(0));  // from below
        auto& plane = GameObject::Create("Plane").AddComponent<MeshRenderer>();
        const MaterialPtr blue = MakeMaterial("flat", {0, 0, 1, 1}, false);
        const MaterialPtr green = MakeMaterial("flat", {0, 1, 0, 1}, false);
        if (marked) {
            Mesh both = Primitives().AddPlane(glm::vec3(-0.7f, 0, 0), glm::vec2(1.0f)).Slot(1).AddBox(glm::vec3(0.8f, 0, 0), glm::vec3(1.0f)).Build();
            both.sidesMarked = true;
            // One list of ranges per submesh: the plane's covers all of its indices, the box's is
            // empty, which leaves the box closed.
            both.openRanges = {{{0u, static_cast<uint32_t>(both.submeshes[0].size())}}, {}};
            plane.mesh = std::make_shared<const Mesh>(both);
            plane.SetSharedMaterials({blue, green});
        } else {
            plane.mesh = Primitives().AddPlane(glm::vec3(-0.7f, 0, 0), glm::vec2(1.0f)).BuildShared();
            plane.SetSharedMaterials({blue});
            MakeBox(glm::vec3(0.8f, 0, 0), glm::vec4(0, 1, 0, 1));
        }
        Render();
        // Seen from below the plane shows its back, so blue here means its back faces were not
        // skipped.
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-0.7f, 0, 0}))), {0, 0, 255}));
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0.8f, -0.5f, 0}))), {0, 255, 0}));
    }
}

struct ClosedCase {
    const char* name;
    Mesh mesh;
    bool closed;
};

// Takes the mesh by value and returns the changed copy. Swapping the second and third index of a
// triangle reverses its winding; the count runs on across submeshes, so 12 turns a whole box and 1
// a single triangle, half a face.
Mesh Flipped(Mesh m, size_t triangles) {
    for (auto& sub : m.submeshes)
        for (size_t i = 0; i + 2 < sub.size() && triangles > 0; i += 3, --triangles) std::swap(sub[i + 1], sub[i + 2]);
    return m;
}

// Works on mesh data alone, so it derives from gtest's own class and needs no GLES context.
class ClosedMeshTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMeshTest, OnlyMeshesClosedAndWoundOutwardAreClosed) {
    EXPECT_EQ(IsClosedOutward(GetParam().mesh), GetParam().closed);
}

const Mesh kBox = Primitives().AddBox(glm::vec3(0), glm::vec3(1.0f)).Build();
// Separate closed parts in one mesh count as closed together. OneFaceTurned has a triangle wound
// against its neighbours, InsideOut is still closed but faces inward throughout, and Empty shows
// that a mesh without triangles does not count as closed.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedMeshTest,
    ::testing::Values(ClosedCase{"Box", kBox, true},
                      ClosedCase{"TwoBoxesInOneMesh",
                                 Primitives().AddBox(glm::vec3(0), glm::vec3(1)).AddBox(glm::vec3(3, 0, 0), glm::vec3(1)).Build(),
                                 true},
                      ClosedCase{"Cylinder", Primitives().AddCylinder(glm::vec3(0), 0.5f, 0.5f, 1.0f, 9).Build(), true},
                      ClosedCase{"Cone", Primitives().AddCylinder(glm::vec3(0), 0.5f, 0.0f, 1.0f, 7).Build(), true},
                      ClosedCase{"Sphere", Primitives().AddSphere(glm::vec3(0), glm::vec3(0.5f)).Build(), true},
                      ClosedCase{"Plane", Primitives().AddPlane(glm::vec3(0), glm::vec2(1)).Build(), false},
                      ClosedCase{"OneFaceTurned", Flipped(kBox, 1), false},
                      ClosedCase{"InsideOut", Flipped(kBox, 12), false},
                      ClosedCase{"Empty", Mesh{}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, LitFacesFacingTheLightAreBrighter) {
    RenderSettings::lightDirection = glm::vec3(0, -1, 0);  // straight down
    GameObject& camGo = GameObject::Create("Cam");
    auto& cam = camGo.AddComponent<Camera>();
    cam.backgroundColor = kBackground;
    camGo.transform().SetPosition(glm::vec3(0, 3, -6));
    camGo.transform().LookAt(glm::vec3(0));
    MeshRenderer& box = MakeBox(glm::vec3(0), glm::vec4(1, 1, 1, 1), glm::vec3(2));
    // Replaces MakeBox's unlit material, under which the faces would all show the same white.
    box.SetSharedMaterials({MakeMaterial("lit", {1, 1, 1, 1}, true)});
    Render();
    const glm::ivec4 top = Pixel(glm::vec2(cam.WorldToScreenPoint({0, 1, 0.2f})));
    const glm::ivec4 front = Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, -1})));
    EXPECT_GT(top.r, front.r + 40) << Str(top) << " vs " << Str(front);
    EXPECT_GT(front.r, 60);  // the ambient term keeps shaded faces visible
}

TEST_F(RendererTest, ShadowBlobDarkensTheGroundBelow) {
    GameObject& camGo = GameObject::Create("Cam");
    auto& cam = camGo.AddComponent<Camera>();
    camGo.transform().SetPosition(glm::vec3(0, 8, -0.01f));
    camGo.transform().LookAt(glm::vec3(0));
    // Its top face lies at y = 0: centre -0.05 plus half of 0.1.
    MeshRenderer& ground = MakeBox(glm::vec3(0, -0.05f, 0), glm::vec4(1, 1, 1, 1), glm::vec3(20, 0.1f, 20));
    (void)ground;
    MeshRenderer& box = MakeBox(glm::vec3(0, 0.5f, 0), glm::vec4(1, 0, 0, 1), glm::vec3(0.5f));
    box.castShadowBlob = true;
    Render();
    // The box reaches x = 0.25, and seen from y = 8 its top edge at y = 0.75 covers the ground out
    // to about 0.28, so 0.3 is bare ground beside it.
    const glm::ivec4 beside = Pixel(glm::vec2(cam.WorldToScreenPoint({0.3f, 0, 0})));
    const glm::ivec4 far = Pixel(glm::vec2(cam.WorldToScreenPoint({3, 0, 3})));
    EXPECT_LT(beside.g, far.g - 25) << Str(beside) << " vs " << Str(far);
}

// In GLES a depth clear obeys the depth mask, so a mask the UI leaves off would keep the old
// depths. The second frame tests this: the near box is gone, but its leftover depth would still
// hide the far red one.
TEST_F(RendererTest, EachFrameStartsFromAClearDepthEvenAfterTheUi) {
    Camera& cam = MakeCamera();
    GameObject& hud = GameObject::Create("Canvas");
    hud.AddComponent<Canvas>();
    auto& badge = GameObject::Create("Badge", &hud.transform()).AddComponent<RectTransform>();
    badge.SetAnchors({0, 0}, {0, 0});  // in the corner, away from the boxes
    badge.pivot = {0, 0};
    badge.gameObject().AddComponent<Image>();
    MeshRenderer& near = MakeBox(glm::vec3(0, 0, -5), glm::vec4(0, 1, 0, 1), glm::vec3(1.5f));
    MakeBox(glm::vec3(0, 0, 5), glm::vec4(1, 0, 0, 1), glm::vec3(4));
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, -5}))), {0, 255, 0}));
    near.gameObject().SetActive(false);
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({0, 0, -5}))), {255, 0, 0}));
}

TEST_F(RendererTest, CameraDrawsIntoItsTarget) {
    Camera& cam = MakeCamera();
    MakeBox(glm::vec3(0), glm::vec4(0, 1, 0, 1), glm::vec3(3));
    RenderTarget target(32, 32, 24);
    cam.targetTexture = &target;
    Render();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), kBlack));  // the screen got nothing
    // Read from the target's own framebuffer, as the fixture's pixels() hold the screen.
    const std::vector<uint8_t> inside = Renderer::ReadPixels(target.framebuffer(), 32, 32);
    // Green of pixel (16, 16), in the middle: row 16 of 32 pixels plus 16, times 4 bytes, plus 1.
    EXPECT_EQ(inside[(16 * 32 + 16) * 4 + 1], 255);
    // The camera keeps a plain pointer and outlives the local target, so it is cleared before the
    // target goes.
    cam.targetTexture = nullptr;
}

TEST_F(RendererTest, SpritesAndParticlesAreDrawn) {
    Camera& cam = MakeCamera();
    GameObject& tag = GameObject::Create("Tag");
    tag.transform().SetPosition(glm::vec3(-1.5f, 0, 0));
    auto& sprite = tag.AddComponent<SpriteRenderer>();
    sprite.size = glm::vec2(1.5f);
    sprite.color = glm::vec4(1, 0, 1, 0.5f);

    GameObject& fx = GameObject::Create("Burst");
    fx.transform().SetPosition(glm::vec3(1.5f, 0, 0));
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.preset = ParticleSystem::Preset::HazardPuff;
    ps.Play();
    // Play bursts at once, so a frame shows particles without a World step first.
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-1.5f, 0, 0}))), {128, 0, 128}, 8));
    int lit = 0;
    const glm::vec3 c = cam.WorldToScreenPoint({1.5f, 0, 0});
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) lit += Pixel(int(c.x) + dx, int(c.y) + dy).r > 20 ? 1 : 0;
    // The square holds 13 * 13 = 169 pixels; the particles scatter, so a share of them is asked
    // for and not a given pixel.
    EXPECT_GT(lit, 40);
}

// A frame drawn again allocates nothing and shows the same: more opaque and faded boxes than
// a sort's first run, shadow blobs, sprites and particle systems of both outlines, each
// system's batch refilled. Sanitizer builds count nothing.
TEST_F(RendererTest, AFrameDrawnAgainAllocatesNothing) {
    if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
    constexpr int kBoxes = 40;
    MakeCamera();
    for (int i = 0; i < kBoxes; ++i) {
        const glm::vec3 at(static_cast<float>(i % 8) - 3.5f, static_cast<float>(i / 8) - 2.0f, static_cast<float>(i % 5));
        MeshRenderer& box = MakeBox(at, glm::vec4(0.1f * static_cast<float>(i % 10), 0.5f, 1, i % 2 ? 1.0f : 0.5f),
                                    glm::vec3(0.4f));
        box.castShadowBlob = i % 3 == 0;
    }
    // A panel hiding the boxes behind it, so the occluders are gathered and tested too.
    MeshRenderer& panel = MakeBox(glm::vec3(0, 0, -3), glm::vec4(1, 1, 1, 1), glm::vec3(2.0f, 2.0f, 0.1f));
    panel.gameObject().AddComponent<Occluder>().halfSize = glm::vec2(1.0f);
    for (const float x : {-1.5f, 1.5f}) {
        GameObject& tag = GameObject::Create("Tag");
        tag.transform().SetPosition(glm::vec3(x, 1.0f, -1.0f));
        tag.AddComponent<SpriteRenderer>().color = glm::vec4(1, 0, 1, 0.5f);
    }
    for (const ParticleSystem::Preset preset : {ParticleSystem::Preset::HazardPuff, ParticleSystem::Preset::MoneyBurst,
                                                ParticleSystem::Preset::Confetti}) {
        GameObject& fx = GameObject::Create("Burst");
        fx.transform().SetPosition(glm::vec3(0, -1.0f, -2.0f));
        auto& ps = fx.AddComponent<ParticleSystem>();
        ps.preset = preset;
        ps.SetSeed(7);
        ps.Play();
    }
    // The first frame may allocate, as buffers grow to the scene's size; just the second one is
    // measured.
    Render();
    const std::vector<uint8_t> first = pixels();
    // Read after the copy into first, which allocates itself.
    const int64_t before = HeapCounter::allocations();
    // Not the fixture's Render(), whose ReadPixels hands back a vector and would count as an
    // allocation.
    surface()->Render();
    EXPECT_EQ(HeapCounter::allocations() - before, 0);
    // Shows that the measured frame went through the occlusion test; it has to come before the
    // next Render, which renews the stats.
    EXPECT_GT(stats().occluded, 0);
    Render();
    EXPECT_TRUE(pixels() == first) << "the frame drawn again differs";
}

}  // namespace
}  // namespace hl
