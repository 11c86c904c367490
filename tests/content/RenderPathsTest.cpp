#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

constexpr int32_t kBusiestLevel = 11;  // ten gate groups: twenty skinned models down the track
constexpr int kChannelTolerance = 8;   // normals posed by the shader shade a little differently
constexpr double kShareOverTolerance = 0.002;

struct PathCase {
    const char* name;
    Renderer::Features features;
    bool instances;  // some submeshes drawn together (at the start, what is in view has no repeats)
};

// The run stage of the busiest level drawn by each of the renderer's fast paths, against
// the plain path (everything drawn, skinned on the CPU, one call per submesh).
class RenderPathsTest : public test::SceneShotTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RenderPathsTest, EachPathDrawsTheRunStageAsThePlainPathDoes) {
    surface()->Resize(270, 480);
    GameManager::SetLevel(kBusiestLevel);
    World::Get().LoadScene(scenes::kBoot);
    for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    Renderer& renderer = surface()->renderer();

    renderer.features = Renderer::Features{false, false, false};
    Render();
    const std::vector<uint8_t> plain = pixels();
    renderer.features = GetParam().features;
    Render();
    const Renderer::Stats& stats = renderer.lastFrameStats();
    EXPECT_EQ(stats.culled > 0, GetParam().features.viewCulling);
    EXPECT_EQ(stats.gpuSkinned > 0, GetParam().features.gpuSkinning);
    EXPECT_EQ(stats.instanced > 0, GetParam().instances);

    size_t over = 0;
    int worst = 0;
    for (size_t i = 0; i < plain.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(plain[i + k]) - int(pixels()[i + k])));
        over += d > kChannelTolerance ? 1 : 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(static_cast<double>(over), kShareOverTolerance * static_cast<double>(plain.size() / 4))
        << over << " pixels differ by more than " << kChannelTolerance << " (worst " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(Paths, RenderPathsTest,
                         ::testing::Values(PathCase{"Culling", {true, false, false}, false},
                                           PathCase{"GpuSkinning", {false, true, false}, false},
                                           PathCase{"Instancing", {false, false, true}, true},
                                           PathCase{"All", {true, true, true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl::content
