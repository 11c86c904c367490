#pragma once
#include "engine/ui/Graphic.h"

namespace hl {

// A graphic that draws nothing but takes clicks over its whole rectangle: the
// catch-all surface of a control that answers a tap anywhere (its colour's alpha
// still counts for the fade groups above, so hiding a group turns it off).
class RaycastArea : public Graphic {
public:
    // Draws nothing.
    void Draw(ShapeBatch& batch, const glm::mat4& worldMatrix, const glm::vec4& tint) const override;
};

}  // namespace hl
