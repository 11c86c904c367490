#pragma once
#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"

// Tweens of UI and world-sprite looks, built on the value tweens: each targets
// the component it changes and ends with it.
namespace hl {
class CanvasGroup;
class Graphic;
class Image;
class MeshRenderer;
class RectTransform;
class SpriteRenderer;
}  // namespace hl

namespace hl::tween {

Tween Color(Graphic& graphic, const glm::vec4& end, float duration);  // an image's or a label's colour
Tween Fade(Graphic& graphic, float endAlpha, float duration);         // its colour's alpha only
Tween Fade(CanvasGroup& group, float endAlpha, float duration);       // a fade group's alpha
Tween Fade(SpriteRenderer& sprite, float endAlpha, float duration);
Tween FillAmount(Image& image, float end, float duration);
// The renderer's own copy of each material slot fades its colour's alpha (the shared materials are left alone).
Tween FadeMaterials(MeshRenderer& renderer, float endAlpha, float duration);
Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
Tween AnchorPosX(RectTransform& rect, float endX, float duration);
Tween AnchorPosY(RectTransform& rect, float endY, float duration);

}  // namespace hl::tween
