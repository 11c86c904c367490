#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

class ShapeBatch;
class RectTransform;

// Something a UI tree draws in its object's rectangle (see RectTransform).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};      // linear RGBA; alpha multiplies with the fade groups above
    bool raycastTarget = true;  // takes clicks (and hides what lies below from them)

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // The alpha it is drawn with: its colour's alpha times every fade group above; 0 if hidden.
    float effectiveAlpha() const;
    RectTransform* rectTransform() const;

    // Appends its quads to `batch`, drawn with `worldMatrix` (the object's, plus any press
    // feedback) and `tint`: its rgb multiplies the colour, its alpha is the final alpha (see effectiveAlpha).
    virtual void Draw(ShapeBatch& batch, const glm::mat4& worldMatrix, const glm::vec4& tint) const = 0;
};

}  // namespace hl
