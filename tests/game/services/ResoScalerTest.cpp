/*
 * Tests drawing the camera at a reduced size and stretching the result over the screen. The size
 * rule is checked first as a plain function. Next the three camera hooks are called by hand in the
 * order the renderer needs: take a target before drawing, detach it after drawing, then copy it
 * out and return it to the pool. Last, whole frames are rendered and their pixels compared. The
 * pool's counters run through these tests, because a target that is not given back, or is made
 * anew each frame, does not show in the picture.
 */
#include <gtest/gtest.h>

#include "engine/render/Blit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/services/ResoScaler.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl {
namespace {

// Halves go to the even neighbour: 1001 / 2 = 500.5 gives 500, while 1003 / 2 = 501.5 gives 502. A
// scale of zero or below leaves the screen size as it is, and a tiny result such as 3 / 100 is
// raised to 1, since a target needs at least one pixel each way.
TEST(ResoScalerSize, DividesTheScreenAndRoundsHalfToEven) {
    struct Case {
        int w, h;
        float scale;
        glm::ivec2 size;
    } cases[] = {
        {900, 600, 1.5f, {600, 400}},  {1080, 1920, 1.0f, {1080, 1920}}, {1080, 1920, 2.0f, {540, 960}},
        {1001, 1921, 2.0f, {500, 960}}, {1003, 1923, 2.0f, {502, 962}},   {540, 960, 0.0f, {540, 960}},
        {540, 960, -2.0f, {540, 960}},  {3, 3, 100.0f, {1, 1}},         {540, 960, 1.6f, {338, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResoScaler::TargetSize(c.w, c.h, c.scale), c.size) << c.w << "x" << c.h << " / " << c.scale;
    // NaN compares false with any number, so a test such as `scale <= 0` alone would let it
    // through; it must give the full size too.
    EXPECT_EQ(ResoScaler::TargetSize(540, 960, std::nanf("")), glm::ivec2(540, 960));
}

class ResoScalerHooks : public test::FreshProcess {};

TEST_F(ResoScalerHooks, TargetIsTakenBeforeDrawingAndGivenBackAfterTheCopy) {
    Screen::SetSize(900, 600);
    GameObject& go = GameObject::Create("Main Camera");
    auto& cam = go.AddComponent<Camera>();
    auto& scaler = go.AddComponent<ResoScaler>();
    scaler.scale = 1.5f;
    scaler.filterMode = FilterMode::Point;
    // Taken as a baseline, so that the final check sees only what this scaler took and returned.
    const int inUse = RenderTargetPool::inUseCount();

    // 900 / 1.5 = 600 and 600 / 1.5 = 400. The camera reports the target's size from here on, no
    // longer the screen's.
    scaler.OnPreRender(cam);
    ASSERT_NE(cam.targetTexture, nullptr);
    EXPECT_EQ(cam.targetTexture, scaler.rt);
    EXPECT_EQ(cam.pixelWidth(), 600);
    EXPECT_EQ(cam.pixelHeight(), 400);
    EXPECT_EQ(scaler.rt->depthBits(), 24);
    // Kept separately because the filter mode is read after the copy, when the scaler has already
    // let go of its target.
    RenderTarget* drawn = scaler.rt;
    scaler.OnPostRender(cam);
    EXPECT_EQ(cam.targetTexture, nullptr);
    const int blits = BlitCount();
    scaler.OnRenderImage(*drawn, nullptr);
    EXPECT_EQ(BlitCount(), blits + 1);
    EXPECT_EQ(drawn->filterMode, FilterMode::Point);
    EXPECT_EQ(RenderTargetPool::inUseCount(), inUse);
}

// With the scale untouched no target is taken and no copy is wanted, so full size costs nothing
// extra. Raising the scale on the same scaler switches both on at the next pre-render.
TEST_F(ResoScalerHooks, AtFullSizeTheCameraDrawsStraightToTheScreen) {
    Screen::SetSize(540, 960);
    GameObject& go = GameObject::Create("Main Camera");
    auto& cam = go.AddComponent<Camera>();
    auto& scaler = go.AddComponent<ResoScaler>();
    const int inUse = RenderTargetPool::inUseCount();
    scaler.OnPreRender(cam);
    EXPECT_EQ(cam.targetTexture, nullptr);
    EXPECT_FALSE(scaler.wantsImage());
    EXPECT_EQ(RenderTargetPool::inUseCount(), inUse);
    scaler.scale = 2.0f;
    scaler.OnPreRender(cam);
    EXPECT_TRUE(scaler.wantsImage());
    scaler.OnPostRender(cam);
    // Completes the sequence only to hand the target back; stopping after the post-render hook
    // would leave it in use in the pool.
    scaler.OnRenderImage(*scaler.rt, nullptr);
}

TEST_F(ResoScalerHooks, CommandLineScaleWinsOverTheScene) {
    ResoScaler::SetCommandLineScale(2.0f);
    {
        World::BuildScope scope;
        auto& s = GameObject::Create("Cam").AddComponent<ResoScaler>();
        s.scale = 1.25f;
    }
    // Read after the build scope has closed. The scene's 1.25 was assigned inside it, so the
    // command line's 2 has to be applied later than the scene's own values.
    EXPECT_EQ(World::Get().FindObjectOfType<ResoScaler>()->scale, 2.0f);
}

// Records the size its camera draws at (it runs after the scaler).
class SizeProbe : public CameraEffect {
public:
    // Zero is no valid drawing size, so a probe whose hook did not run cannot pass by accident.
    glm::ivec2 drawn{0};
    void OnPreRender(Camera& camera) override { drawn = {camera.pixelWidth(), camera.pixelHeight()}; }
};

class ResoScalerRenderTest : public test::OffscreenTest {
protected:
    Camera& MakeScene() {
        GameObject& go = GameObject::Create("Main Camera");
        go.tag = hl::Camera::kMainCameraTag;
        go.transform().SetPosition({0, 0, -10});
        auto& cam = go.AddComponent<Camera>();
        cam.backgroundColor = glm::vec4(0, 0, 0, 1);
        GameObject& box = GameObject::Create("Box");
        // The tilt gives slanted edges, which come out visibly coarser at half size. An upright
        // box could line up with the blocks and look the same.
        box.transform().SetEulerAngles({0, 0, 30});
        auto& r = box.AddComponent<MeshRenderer>();
        r.mesh = Primitives().AddBox(glm::vec3(0), glm::vec3(3, 3, 1)).BuildShared();
        r.SetSharedMaterials({MakeMaterial("box", {1, 0.5f, 0, 1}, false)});
        return cam;
    }
};

TEST_F(ResoScalerRenderTest, DrawsAtTheReducedSizeReusingOneTarget) {
    surface()->Resize(900, 600);
    Camera& cam = MakeScene();
    auto& scaler = cam.gameObject().AddComponent<ResoScaler>();
    scaler.scale = 1.5f;
    auto& probe = cam.gameObject().AddComponent<SizeProbe>();
    Render();
    EXPECT_EQ(probe.drawn, glm::ivec2(600, 400));
    EXPECT_EQ(cam.targetTexture, nullptr);
    EXPECT_EQ(scaler.rt, nullptr);
    // Counted after the first frame, which had to create its target. Five more frames at the same
    // size must reuse it.
    const int created = RenderTargetPool::createdCount();
    for (int i = 0; i < 5; ++i) Render();
    EXPECT_EQ(RenderTargetPool::createdCount(), created);  // no new target while the size stays
    EXPECT_EQ(RenderTargetPool::inUseCount(), 0);
    EXPECT_TRUE(test::Near(Pixel(450, 300), {255, 128, 0}, 3));  // stretched over the whole screen

    surface()->Resize(800, 600);
    Render();
    // 800 / 1.5 = 533.3 gives 533, and the height stays 400. The new size needs exactly one new
    // target.
    EXPECT_EQ(probe.drawn, glm::ivec2(533, 400));
    EXPECT_EQ(RenderTargetPool::createdCount(), created + 1);
}

TEST_F(ResoScalerRenderTest, ScaleOneIsTheSameImageAndPointFilterMakesBlocks) {
    Camera& cam = MakeScene();
    Render();
    // A copy, since the next render overwrites the pixels.
    const std::vector<uint8_t> plain = pixels();
    auto& scaler = cam.gameObject().AddComponent<ResoScaler>();
    scaler.scale = 1.0f;
    Render();
    EXPECT_EQ(pixels(), plain);

    scaler.scale = 2.0f;
    scaler.filterMode = FilterMode::Point;
    Render();
    int mismatches = 0;
    // At scale 2 with point filtering each drawn pixel covers a 2 by 2 block, so the first pixel
    // of a block must equal its right and lower neighbours. The steps of two keep x + 1 and y + 1
    // inside the block.
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2)
            mismatches += (Pixel(x, y) != Pixel(x + 1, y) || Pixel(x, y) != Pixel(x, y + 1)) ? 1 : 0;
    EXPECT_EQ(mismatches, 0);
    EXPECT_NE(pixels(), plain);  // the edges got coarser
}

}  // namespace
}  // namespace hl
