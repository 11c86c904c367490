/*
 * Works out a graphic's final alpha from its colour and the enabled fade groups up its parent
 * chain.
 */
#include "engine/ui/Graphic.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace hl {

float Graphic::effectiveAlpha() const {
    if (!isActiveAndEnabled()) return 0.0f;
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    // Clamping waits for the full product: 0.5 under a group of 4 gives 1.
    return glm::clamp(a, 0.0f, 1.0f);
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace hl
