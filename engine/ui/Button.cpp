/*
 * Lets a click through only if the button is active and interactable, then raises the shared event
 * before the button's own.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace hl {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the button's own object; disabled groups are skipped.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    anyClicked.Raise();
    onClick.Raise();
}

}  // namespace hl
