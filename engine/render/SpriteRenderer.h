#pragma once
#include <glm/glm.hpp>

#include "engine/render/Shape.h"
#include "engine/runtime/Component.h"

namespace hl {

// A flat shape in the world (price tags, markers): a quad in its object's local
// x–y plane, centred on the object, seen from both sides. Drawn with the
// transparent things, so its alpha fades it.
class SpriteRenderer : public Component {
public:
    glm::vec4 color{1.0f};     // linear RGBA
    glm::vec2 size{1.0f};      // world units before the object's scale
    Shape shape = Shape::RoundedRect;
    float cornerRadius = 0.15f;  // world units before scale (RoundedRect)

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace hl
