/*
 * Packs an image's settings into one shape for the batch, or draws nothing without a
 * RectTransform.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/ShapeBatch.h"
#include "engine/ui/RectTransform.h"

namespace hl {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Draw(ShapeBatch& batch, const glm::mat4& worldMatrix, const glm::vec4& tint) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const UiRect r = rt->rect();
    ShapeBatch::Style fill;
    fill.fill = fillMethod;
    fill.fillAmount = fillAmount;
    fill.fillOrigin = fillOrigin;
    fill.fillClockwise = fillClockwise;
    // The tint's alpha already includes color.a, so multiplying again would draw 0.5 as 0.25.
    const glm::vec4 drawn(glm::vec3(color) * glm::vec3(tint), tint.a);
    batch.AddShape(worldMatrix, r.min, r.max, shape, drawn, cornerRadius, fill);
}

}  // namespace hl
