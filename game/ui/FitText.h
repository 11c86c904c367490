#pragma once
#include <cstddef>

#include "engine/runtime/Component.h"

namespace hl {
class Text;
}

// Keeps the label on its object within its rectangle's width: a text wider than the rectangle
// at the size the label was built with is drawn smaller, just fitting; a shorter one at that size
// again. It looks again whenever the text's length changes, which suits counts (each digit is as
// wide as the next), and it makes nothing on the heap once started.
class FitText : public hl::Component {
public:
    void Start() override;
    void LateUpdate() override;

    // Draws `label` at `size`, or smaller where that would be wider than its rectangle, just fitting.
    static void ToWidth(hl::Text& label, float size);

private:
    static constexpr size_t kRoom = 24;  // characters the measuring layout is grown for at the start

    void Fit(hl::Text& label);

    float largest_ = 0.0f;                   // the label's own font size
    size_t fittedLength_ = static_cast<size_t>(-1);
};
