#pragma once
#include <utility>

#include <glm/glm.hpp>

#include "content/Scenes.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::test {

// The game's own scenes drawn offscreen, from a fresh launch on an empty save in memory.
class SceneShotTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        content::RegisterScenes();
    }
    // Where a screen-canvas element is drawn, in screen pixels (origin bottom-left).
    static std::pair<glm::vec2, glm::vec2> ScreenBox(const GameObject& object) {
        const auto* rect = object.GetComponent<RectTransform>();
        const glm::vec2 centre(rect->worldCenter());
        const glm::vec2 half = rect->size() * 0.5f * glm::vec2(object.transform().lossyScale());
        return {centre - half, centre + half};
    }
};

}  // namespace hl::test
