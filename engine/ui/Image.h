#pragma once
#include "engine/render/Shape.h"
#include "engine/ui/Graphic.h"

namespace hl {

// A flat shape filling its rectangle: a plain, rounded or round panel, or one of
// the procedural icons, optionally cut to a fill amount (meters, timers).
class Image : public Graphic {
public:
    Shape shape = Shape::Rect;
    float cornerRadius = 24.0f;          // canvas units (RoundedRect)
    FillMethod fillMethod = FillMethod::None;  // None shows the whole shape whatever fillAmount says
    float fillAmount = 1.0f;             // 0..1 of the shape shown
    FillOrigin fillOrigin = FillOrigin::Left;  // the edge (or, radial, the side) the fill starts from
    bool fillClockwise = true;           // radial fills

    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

    void Draw(ShapeBatch& batch, const glm::mat4& worldMatrix, const glm::vec4& tint) const override;
};

}  // namespace hl
