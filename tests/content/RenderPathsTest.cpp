#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "tests/support/RunStage.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

constexpr int32_t kBusiestLevel = 11;  // ten gate groups: twenty skinned models down the track
constexpr int kChannelTolerance = 8;   // normals posed by the shader shade a little differently
constexpr double kShareOverTolerance = 0.002;
constexpr double kFarShareOverTolerance = 0.004;  // the outlines of the small figures down the track

// Expects at most `share` of the pixels of `actual` to differ from `expected` by more than kChannelTolerance.
void ExpectAlike(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, double share) {
    ASSERT_EQ(expected.size(), actual.size());
    size_t over = 0;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(expected[i + k]) - int(actual[i + k])));
        over += d > kChannelTolerance ? 1 : 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(static_cast<double>(over), share * static_cast<double>(expected.size() / 4))
        << over << " pixels differ by more than " << kChannelTolerance << " (worst " << worst << ")";
}

struct PathCase {
    const char* name;
    Renderer::Features features;
    bool instances;  // some submeshes drawn together (at the start, what is in view has no repeats)
};

// The run stage of the busiest level drawn by each of the renderer's fast paths, against
// the plain path (everything drawn in full detail, skinned on the CPU, one call per submesh).
class RenderPathsTest : public test::SceneShotTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RenderPathsTest, EachPathDrawsTheRunStageAsThePlainPathDoes) {
    surface()->Resize(270, 480);
    GameManager::SetLevel(kBusiestLevel);
    World::Get().LoadScene(scenes::kBoot);
    for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    Renderer& renderer = surface()->renderer();

    renderer.features = Renderer::Features{false, false, false, false};
    Render();
    const std::vector<uint8_t> plain = pixels();
    renderer.features = GetParam().features;
    Render();
    const Renderer::Stats& stats = renderer.lastFrameStats();
    EXPECT_EQ(stats.culled > 0, GetParam().features.viewCulling);
    EXPECT_EQ(stats.gpuSkinned > 0, GetParam().features.gpuSkinning);
    EXPECT_EQ(stats.instanced > 0, GetParam().instances);

    ExpectAlike(plain, pixels(), kShareOverTolerance);
}

INSTANTIATE_TEST_SUITE_P(Paths, RenderPathsTest,
                         ::testing::Values(PathCase{"Culling", {true, false, false, false}, false},
                                           PathCase{"GpuSkinning", {false, true, false, false}, false},
                                           PathCase{"Instancing", {false, false, true, false}, true},
                                           PathCase{"All", {true, true, true, true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The busiest level played from the boot scene, drawn offscreen.
class BusiestRunShotTest : public test::RunStageOn<test::SceneShotTest> {
protected:
    // Boots into the run stage and taps her off down the track.
    void StartRunning() {
        surface()->Resize(270, 480);
        GameManager::SetLevel(kBusiestLevel);
        World::Get().LoadScene(scenes::kBoot);
        Frames(3);
        TapToStart();
    }
};

// Once she walks, the models at the gates ahead stand small on screen: they draw coarser
// levels, which change no more than the outlines of those small figures.
class FarMeshShotTest : public BusiestRunShotTest {};

TEST_F(FarMeshShotTest, SmallFiguresDownTheTrackDrawTheirFarMeshesAlike) {
    StartRunning();
    Seconds(2.0f);
    Renderer& renderer = surface()->renderer();
    renderer.features.farMeshes = false;
    Render();
    const std::vector<uint8_t> full = pixels();
    renderer.features.farMeshes = true;
    Render();
    EXPECT_GT(renderer.lastFrameStats().far, 0);
    EXPECT_LT(renderer.lastFrameStats().far, renderer.lastFrameStats().gpuSkinned);  // the designer has no coarser levels
    ExpectAlike(full, pixels(), kFarShareOverTolerance);
}

// The gates' door panels hide what stands wholly behind them (notes, hazards, the lower parts of
// the models at the gates beyond): skipping those changes no pixel anywhere along the run.
class OcclusionShotTest : public BusiestRunShotTest {};

TEST_F(OcclusionShotTest, WhatTheDoorsHideIsSkippedWithoutChangingAPixel) {
    StartRunning();
    Renderer& renderer = surface()->renderer();
    int occluded = 0;
    for (int moment = 0; moment < 6; ++moment) {
        Seconds(1.5f);
        renderer.features.occlusionCulling = false;
        Render();
        const std::vector<uint8_t> all = pixels();
        renderer.features.occlusionCulling = true;
        Render();
        occluded += renderer.lastFrameStats().occluded;
        EXPECT_TRUE(all == pixels()) << "the frame changes with occlusion culling " << 1.5f * (moment + 1) << " s in";
    }
    EXPECT_GT(occluded, 0);
}

}  // namespace
}  // namespace hl::content
