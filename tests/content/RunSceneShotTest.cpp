#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/core/Vocabulary.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

// Scene 1 as the game loads it, drawn offscreen.
class RunSceneShotTest : public test::SceneShotTest {};

TEST_F(RunSceneShotTest, TheRunStageShowsItsTrackUnderTheSky) {
    surface()->Resize(270, 480);
    World::Get().LoadScene(scenes::kBoot);
    for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);  // the cover slides away in the first second
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    ASSERT_NE(Camera::main(), nullptr);
    Render();
    // Much of the upper third is sky (the HUD and the prompt take some of it).
    int blue = 0, upper = 0;
    for (int y = 320; y < 480; y += 4)
        for (int x = 0; x < 270; x += 4, ++upper) {
            const glm::ivec4 p = Pixel(x, y);
            blue += (p.b > 200 && p.b > p.r + 40) ? 1 : 0;
        }
    EXPECT_GT(blue, upper / 3);
    // Most of the lower third is the pink catwalk (the runner stands on it).
    int pink = 0, all = 0;
    for (int y = 0; y < 160; y += 4)
        for (int x = 0; x < 270; x += 4, ++all) {
            const glm::ivec4 p = Pixel(x, y);
            pink += (p.r > 200 && p.r > p.g + 10 && p.b > p.g) ? 1 : 0;
        }
    EXPECT_GT(pink, all / 3);
}

}  // namespace
}  // namespace hl::content
