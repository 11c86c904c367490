#pragma once
#include <cstddef>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class RectTransform;
}

// Keeps an icon just before the letters of the label on its object, the two centred together on
// the label's rectangle, however long the text grows (a count that changes as it counts). The
// icon is a sibling anchored at the parent's middle; the label, centred, fills that parent. It
// looks again whenever the text's length or size changes, after a FitText added before it.
class LeadingIcon : public hl::Component {
public:
    hl::Ref<hl::RectTransform> icon;
    float gap = 14.0f;  // canvas units between the icon and the first letter

    void LateUpdate() override;

private:
    size_t laidOutLength_ = static_cast<size_t>(-1);
    float laidOutSize_ = 0.0f;
};
