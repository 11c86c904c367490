/*
 * Turns a visual property of a UI or renderer component into a tween by pairing a getter with a
 * setter and handing both to the generic value tweens. The component goes along as the first
 * argument, since the functions hold only a reference to it and must not run once it is gone.
 * Colour and position tweens share the accessor helpers, while the material fade drives several
 * values from one progress number.
 */
#include "engine/ui/UiTweens.h"

#include <functional>
#include <memory>
#include <utility>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hl::tween {
namespace {

// The getter and setter a value tween reads and writes one field through.
template <class V> struct Access {
    std::function<V()> get;
    std::function<void(const V&)> set;
};

// The colour of an image, a label or a world sprite.
template <class Coloured> Access<glm::vec4> ColourOf(Coloured& owner) {
    return {[&owner] { return owner.color; }, [&owner](const glm::vec4& c) { owner.color = c; }};
}

Access<glm::vec2> AnchoredPositionOf(RectTransform& rect) {
    // Writes go through SetAnchoredPosition instead of a field, so its own work happens at each
    // tween step too.
    return {[&rect] { return rect.anchoredPosition(); }, [&rect](const glm::vec2& p) { rect.SetAnchoredPosition(p); }};
}

}  // namespace

Tween Color(Graphic& g, const glm::vec4& end, float duration) {
    auto [get, set] = ColourOf(g);
    return Color(g, std::move(get), std::move(set), end, duration);
}

Tween Fade(Graphic& g, float endAlpha, float duration) {
    auto [get, set] = ColourOf(g);
    return Alpha(g, std::move(get), std::move(set), endAlpha, duration);
}

Tween Fade(CanvasGroup& group, float endAlpha, float duration) {
    return To(group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, endAlpha, duration);
}

Tween Fade(SpriteRenderer& s, float endAlpha, float duration) {
    auto [get, set] = ColourOf(s);
    return Alpha(s, std::move(get), std::move(set), endAlpha, duration);
}

Tween FillAmount(Image& image, float end, float duration) {
    return To(image, [&image] { return image.fillAmount; }, [&image](float v) { image.SetFillAmount(v); }, end,
              duration);
}

Tween FadeMaterials(MeshRenderer& r, float endAlpha, float duration) {
    // Every slot starts from its own alpha, read at the first step; one progress value drives them all.
    auto starts = std::make_shared<std::vector<float>>();
    return Value(r, 0.0f, 1.0f, duration, [&r, starts, endAlpha](float t) {
        // The list is shared, so copies of this function keep one set of starting alphas. An empty
        // slot stores 0 to keep the indexes in line with the slots.
        if (starts->empty())
            for (size_t i = 0; i < r.sharedMaterials().size(); ++i)
                starts->push_back(r.material(i) ? r.material(i)->color.a : 0.0f);
        // With a start of 0.8, an end of 0.2 and t at 0.5, the alpha becomes 0.8 - 0.6 * 0.5 =
        // 0.5. Working from the stored start keeps steps from compounding.
        for (size_t i = 0; i < starts->size(); ++i)
            if (Material* m = r.material(i)) m->color.a = (*starts)[i] + (endAlpha - (*starts)[i]) * t;
    });
}

Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    auto [get, set] = AnchoredPositionOf(rect);
    return AnchorPos(rect, std::move(get), std::move(set), end, duration);
}

Tween AnchorPosX(RectTransform& rect, float endX, float duration) {
    auto [get, set] = AnchoredPositionOf(rect);
    return AnchorPosX(rect, std::move(get), std::move(set), endX, duration);
}

Tween AnchorPosY(RectTransform& rect, float endY, float duration) {
    auto [get, set] = AnchoredPositionOf(rect);
    return AnchorPosY(rect, std::move(get), std::move(set), endY, duration);
}

}  // namespace hl::tween
