#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

class Canvas;

// A rectangle in canvas units, relative to its owner's pivot.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Places a UI object inside its parent's rectangle (the nearest ancestor with a
// RectTransform, or the canvas). Anchors are fractions of the parent's rectangle;
// the object's size is the anchors' span plus sizeDelta; anchoredPosition is where
// the pivot sits relative to the anchors (for spread anchors: the point between
// them picked by the pivot). Units are canvas units (see Canvas).
//
// The object's Transform holds the result: its local position is the pivot in the
// parent's space, so world positions of UI objects on a screen canvas are screen
// pixels, and transform tweens (move, scale, rotate, punch) work on UI too. Moving
// the Transform directly (or reparenting) is picked up as a new anchoredPosition.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};      // 0..1 within the object's own rectangle
    glm::vec2 sizeDelta{100.0f};  // canvas units added to the anchors' span

    glm::vec2 anchoredPosition() const;                 // canvas units
    void SetAnchoredPosition(const glm::vec2& position);  // moves the Transform at once
    // Sets both anchors to one point (a fixed-size element) or to a span (a stretched one).
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) { anchorMin = min; anchorMax = max; }

    glm::vec2 size() const;  // canvas units: parent size × anchor span + sizeDelta
    UiRect rect() const;     // own rectangle relative to the pivot, canvas units
    // The parent's rectangle (relative to the parent's pivot) this object is laid out in.
    UiRect parentRect() const;
    // Centre of the rectangle in world space (screen pixels on a screen canvas).
    glm::vec3 worldCenter() const;
    // Whether a world point (a screen pixel on a screen canvas) falls inside the rectangle as drawn.
    bool ContainsWorldPoint(const glm::vec2& point) const;
    // The canvas this object is drawn on, or null.
    Canvas* canvas() const;

    // Writes the pivot position into the Transform (after taking up any direct move of
    // the Transform). Layout passes call it parents first; queries call it themselves.
    void Sync() const;

private:
    friend class Canvas;
    void Place() const;  // Sync's own step, for a layout pass that has just placed the parent
    UiRect WorkOutRect() const;
    glm::vec2 anchorReference(const UiRect& parent) const;

    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec3 written_{0.0f};  // the local position this component last wrote
    mutable bool hasWritten_ = false;
    // A layout pass reads each rectangle many times (every child asks its parent's): while
    // one runs (nothing but positions change then), a rectangle is worked out once.
    mutable UiRect passRect_{};
    mutable uint64_t passRectOf_ = 0;  // the pass passRect_ belongs to; 0: none
    static inline uint64_t pass_ = 0;  // the layout pass running now; 0: none
    static inline uint64_t passes_ = 0;
};

}  // namespace hl
