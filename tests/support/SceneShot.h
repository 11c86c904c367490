#pragma once
#include "content/Scenes.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::test {

// The game's own scenes drawn offscreen, from a fresh launch on an empty save in memory.
class SceneShotTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        content::RegisterScenes();
    }
};

}  // namespace hl::test
