/*
 * Computes rectangles from anchors, pivot and the parent's rectangle, and keeps the Transform's
 * local position in step with the anchored position. Sync places the chain of parents first and
 * then calls Place, which also takes in moves made directly on the Transform. Queries about
 * position sync before they answer. During a canvas layout pass each rectangle is worked out once
 * and reused.
 */
#include "engine/ui/RectTransform.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"

namespace hl {
namespace {

// The nearest ancestor that lays this object out: a RectTransform, or a canvas without one.
const Component* LayoutParent(const Transform& t, const RectTransform** rectParent, const Canvas** canvasParent) {
    *rectParent = nullptr;
    *canvasParent = nullptr;
    const Transform* p = t.parent();
    if (p == nullptr) return nullptr;
    // The rectangle is tried before the canvas, so a canvas that has a RectTransform is reached
    // through it.
    if (const auto* rt = p->gameObject().GetComponent<RectTransform>()) {
        *rectParent = rt;
        return rt;
    }
    if (const auto* c = p->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) {
        *canvasParent = c;
        return c;
    }
    return nullptr;
}

UiRect CanvasRect(const Canvas& c) {
    const glm::vec2 half = c.size() * 0.5f;
    return UiRect{-half, half};
}

}  // namespace

UiRect RectTransform::parentRect() const {
    const RectTransform* rectParent;
    const Canvas* canvasParent;
    LayoutParent(transform(), &rectParent, &canvasParent);
    if (rectParent) return rectParent->rect();
    if (canvasParent) return CanvasRect(*canvasParent);
    return UiRect{};
}

glm::vec2 RectTransform::size() const {
    // A root canvas's own rectangle is the canvas, whatever its anchors say.
    if (const auto* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c->size();
    // With a parent 400 wide, anchors 0 and 1 and a sizeDelta of -20 give 380; equal anchors leave
    // sizeDelta alone as the size.
    return parentRect().size() * (anchorMax - anchorMin) + sizeDelta;
}

UiRect RectTransform::rect() const {
    if (pass_ == 0) return WorkOutRect();
    // The pass number marks the cached rectangle's age, so one from an earlier pass is never
    // reused.
    if (passRectOf_ != pass_) {
        passRect_ = WorkOutRect();
        passRectOf_ = pass_;
    }
    return passRect_;
}

UiRect RectTransform::WorkOutRect() const {
    const glm::vec2 s = size();
    const auto* c = gameObject().GetComponent<Canvas>();
    const glm::vec2 p = (c && c->isRootCanvas()) ? glm::vec2(0.5f) : pivot;  // a canvas is centred on its object
    // The pivot sits at the local origin: size 100 with pivot 0.25 spans -25 to 75.
    const glm::vec2 lo = -p * s;
    return UiRect{lo, lo + s};
}

glm::vec2 RectTransform::anchorReference(const UiRect& parent) const {
    const glm::vec2 lo = parent.min + parent.size() * anchorMin;
    const glm::vec2 hi = parent.min + parent.size() * anchorMax;
    return lo + (hi - lo) * pivot;
}

void RectTransform::Sync() const {
    const RectTransform* rectParent;
    const Canvas* canvasParent;
    LayoutParent(transform(), &rectParent, &canvasParent);
    if (rectParent) rectParent->Sync();
    Place();
}

void RectTransform::Place() const {
    if (const auto* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return;  // it places itself
    const UiRect parent = parentRect();
    const glm::vec2 reference = anchorReference(parent);
    glm::vec3 local = transform().localPosition();
    // A position other than the last one written means something moved the Transform. With the
    // reference at 50 and 60 written, a move to 80 makes the anchored position 30. If only the
    // reference changes, the anchored position holds and the object follows.
    if (hasWritten_ && local != written_) anchoredPosition_ = glm::vec2(local) - reference;
    local = glm::vec3(reference + anchoredPosition_, local.z);
    transform().SetLocalPosition(local);
    written_ = local;
    hasWritten_ = true;
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Without this, a move made through the Transform would be missing from the result.
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    Sync();
    anchoredPosition_ = position;
    hasWritten_ = false;  // the new value wins over the Transform's
    const UiRect parent = parentRect();
    glm::vec3 local = transform().localPosition();
    local = glm::vec3(anchorReference(parent) + anchoredPosition_, local.z);
    transform().SetLocalPosition(local);
    written_ = local;
    hasWritten_ = true;
}

glm::vec3 RectTransform::worldCenter() const {
    Sync();
    return transform().TransformPoint(glm::vec3(rect().center(), 0.0f));
}

bool RectTransform::ContainsWorldPoint(const glm::vec2& point) const {
    Sync();
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    // The point is taken at world z 0, and only its local x and y are tested.
    const glm::vec4 local = toLocal * glm::vec4(point, 0.0f, 1.0f);
    return rect().Contains(glm::vec2(local));
}

Canvas* RectTransform::canvas() const { return Canvas::RootOf(gameObject()); }

}  // namespace hl
