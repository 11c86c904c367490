#pragma once
#include "engine/runtime/Component.h"

namespace hl {

// A fade group: one alpha for a UI subtree. Alphas of nested groups multiply
// into every graphic below. A subtree drawn at alpha 0 is invisible and takes no
// clicks; `interactable` false switches its buttons off; `blocksRaycasts` false
// lets clicks through its graphics.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;           // 0 transparent .. 1 opaque
    bool interactable = true;
    bool blocksRaycasts = true;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

}  // namespace hl
