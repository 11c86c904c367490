#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Prefs.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::content {
namespace {

// Scene 1 as the game loads it, drawn offscreen.
class RunSceneShotTest : public test::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Prefs::OpenInMemory();
        LaunchOptions::Reset();
        RemoteConfig::Clear();
        RegisterScenes();
    }
    void TearDown() override {
        OffscreenTest::TearDown();
        LaunchOptions::Reset();
    }
};

TEST_F(RunSceneShotTest, TheRunStageShowsItsTrackUnderTheSky) {
    surface()->Resize(270, 480);
    World::Get().LoadScene(kBootScene);
    constexpr int kFramesForTheCoverToSlideAway = 90;  // the cover leaves over 1 s
    for (int i = 0; i < kFramesForTheCoverToSlideAway; ++i) World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(World::Get().activeScene(), kRunScene);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Render();
    EXPECT_GT(Pixel(135, 470).b, 200);  // sky
    const glm::ivec4 track = Pixel(glm::vec2(cam->WorldToScreenPoint({0.9f, 0, 3})));
    EXPECT_GT(track.r, 200) << test::Str(track);  // the pink catwalk in front of the runner
    EXPECT_GT(track.r, track.g);
}

}  // namespace
}  // namespace hl::content
