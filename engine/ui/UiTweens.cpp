/*
 * Binds component properties to the generic value tweens by giving each a getter, a setter and the
 * component as target. The lambdas hold references, so they are valid only while the component
 * lives, which is why the target must be the component they touch. Inner calls with the same name
 * pass a getter and setter, and so pick another overload instead of recursing.
 */
#include "engine/ui/UiTweens.h"

#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hl::tween {

Tween Color(Graphic& g, const glm::vec4& end, float duration) {
    return Color(g, [&g] { return g.color; }, [&g](const glm::vec4& c) { g.color = c; }, end, duration);
}

Tween Fade(Graphic& g, float endAlpha, float duration) {
    // Alpha works on the whole colour through the same accessors as Color, but takes a single
    // number as its end.
    return Alpha(g, [&g] { return g.color; }, [&g](const glm::vec4& c) { g.color = c; }, endAlpha, duration);
}

Tween Fade(CanvasGroup& group, float endAlpha, float duration) {
    return To(group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, endAlpha, duration);
}

Tween Fade(SpriteRenderer& s, float endAlpha, float duration) {
    return Alpha(s, [&s] { return s.color; }, [&s](const glm::vec4& c) { s.color = c; }, endAlpha, duration);
}

Tween FillAmount(Image& image, float end, float duration) {
    // Reads the field directly but writes through SetFillAmount, so changes go through the image's
    // own setter.
    return To(image, [&image] { return image.fillAmount; }, [&image](float v) { image.SetFillAmount(v); }, end,
              duration);
}

Tween FadeMaterials(MeshRenderer& r, float endAlpha, float duration) {
    // Every slot starts from its own alpha, read at the first step; one progress value drives them all.
    auto starts = std::make_shared<std::vector<float>>();
    // The tween runs from 0 to 1 and each slot blends by itself: from 0.8 towards 0.2, t = 0.5
    // gives 0.5. The starts sit behind a shared_ptr so that copies of the lambda use one list.
    return Value(r, 0.0f, 1.0f, duration, [&r, starts, endAlpha](float t) {
        // An empty slot records 0 to keep the indices in step with the materials; the loop below
        // skips it.
        if (starts->empty())
            for (size_t i = 0; i < r.sharedMaterials().size(); ++i)
                starts->push_back(r.material(i) ? r.material(i)->color.a : 0.0f);
        for (size_t i = 0; i < starts->size(); ++i)
            if (Material* m = r.material(i)) m->color.a = (*starts)[i] + (endAlpha - (*starts)[i]) * t;
    });
}

Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    // Going through the accessors keeps the Transform in step, since SetAnchoredPosition moves it
    // at once.
    return AnchorPos(rect, [&rect] { return rect.anchoredPosition(); },
                     [&rect](const glm::vec2& p) { rect.SetAnchoredPosition(p); }, end, duration);
}

Tween AnchorPosX(RectTransform& rect, float endX, float duration) {
    return AnchorPosX(rect, [&rect] { return rect.anchoredPosition(); },
                      [&rect](const glm::vec2& p) { rect.SetAnchoredPosition(p); }, endX, duration);
}

Tween AnchorPosY(RectTransform& rect, float endY, float duration) {
    return AnchorPosY(rect, [&rect] { return rect.anchoredPosition(); },
                      [&rect](const glm::vec2& p) { rect.SetAnchoredPosition(p); }, endY, duration);
}

}  // namespace hl::tween
