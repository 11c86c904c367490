/*
 * Shows a panel while the review flow is open and closes the flow from either button. A click acts
 * on ReviewManager alone; the panel follows when LateUpdate next polls cardOpen(). Awake turns the
 * flow's auto close off and OnDestroy turns it on again.
 */
#include "engine/services/ReviewCard.h"

#include <utility>

#include "engine/services/ReviewManager.h"
#include "engine/ui/Canvas.h"

namespace hl {

GameObject& ReviewCard::CreateRoot() {
    GameObject& root = GameObject::Create("ReviewCard");
    DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    root.AddComponent<ReviewCard>();
    return root;
}

void ReviewCard::Bind(Parts parts) {
    parts_ = std::move(parts);
    // The listeners capture nothing, so they do not depend on this card's lifetime.
    for (Button* control : {parts_.close.get(), parts_.rate.get()})
        if (control) control->AddListener([] { ReviewManager::Close(); });
    if (GameObject* panel = parts_.panel.get()) panel->SetActive(false);
}

bool ReviewCard::shown() const { return parts_.panel && parts_.panel->activeSelf(); }

void ReviewCard::Awake() { ReviewManager::SetAutoClose(false); }

void ReviewCard::OnDestroy() { ReviewManager::SetAutoClose(true); }

void ReviewCard::LateUpdate() {
    const bool open = ReviewManager::cardOpen();
    if (GameObject* panel = parts_.panel.get(); panel && panel->activeSelf() != open) panel->SetActive(open);
}

}  // namespace hl
