#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Shape.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"

namespace hl {
class Image;
}

namespace hl::content {

// Small helpers for laying out screen UI in canvas units (1080 × 1920 reference).
struct UiParts {
    // A fixed-size element anchored at a point of its parent (0..1 each way), its pivot `position` away.
    static GameObject& Node(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position = glm::vec2(0.0f));
    // An element filling its parent.
    static GameObject& Stretched(const std::string& name, Transform& parent);
    static Image& AddImage(GameObject& object, Shape shape, const glm::vec4& color);
    static Text& AddText(GameObject& object, std::string text, float size, const glm::vec4& color,
                         Text::Alignment alignment = Text::Alignment::MiddleCenter);
    // A text child filling `parent`.
    static Text& Label(const std::string& name, Transform& parent, std::string text, float size, const glm::vec4& color,
                       Text::Alignment alignment = Text::Alignment::MiddleCenter);
};

}  // namespace hl::content
