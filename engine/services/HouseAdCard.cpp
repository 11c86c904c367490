/*
 * Mirrors the house ad network onto a set of UI objects once per frame and passes clicks back to
 * it. The card keeps no ad state of its own: LateUpdate polls the network, and the buttons call
 * its Close. Awake turns the network's auto close off and OnDestroy turns it on again, so
 * interstitials wait for a click only while a card lives.
 */
#include "engine/services/HouseAdCard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Canvas.h"

namespace hl {
namespace {

// The countdown as whole seconds still to wait; empty once there is nothing to wait for.
std::string CountdownText(const HouseAdNetwork& network) {
    // Rounded up, so 1.2 seconds left reads "2" and "1" stays until the wait is over.
    const double left = network.secondsLeft();
    return left > 0.0 ? std::to_string(static_cast<int>(std::ceil(left))) : std::string();
}

void Show(const Ref<GameObject>& object, bool on) {
    // An empty Ref is skipped, which lets parts be optional; SetActive runs only on a change,
    // since LateUpdate comes here every frame.
    if (GameObject* o = object.get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

GameObject& HouseAdCard::CreateRoot() {
    GameObject& root = GameObject::Create("HouseAdCard");
    DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    root.AddComponent<HouseAdCard>();
    return root;
}

void HouseAdCard::Bind(Parts parts) {
    parts_ = std::move(parts);
    // Close checks closable() itself, so an early click on an interstitial does nothing.
    for (Button* control : {parts_.close.get(), parts_.action.get()})
        if (control) control->AddListener([] { HouseAdNetwork::Get().Close(); });
    Show(parts_.panel, false);
}

bool HouseAdCard::shown() const { return parts_.panel && parts_.panel->activeSelf(); }

void HouseAdCard::Awake() { HouseAdNetwork::Get().SetAutoClose(false); }

void HouseAdCard::OnDestroy() { HouseAdNetwork::Get().SetAutoClose(true); }

void HouseAdCard::ShowFormat(bool interstitial) const {
    for (const auto& object : parts_.interstitialOnly) Show(object, interstitial);
    for (const auto& object : parts_.rewardedOnly) Show(object, !interstitial);
}

void HouseAdCard::LateUpdate() {
    const HouseAdNetwork& network = HouseAdNetwork::Get();
    Show(parts_.panel, network.showing());
    // The format is meaningful only while an ad shows, so the other parts keep their last look
    // under the hidden panel.
    if (!network.showing()) return;
    const bool interstitial = network.showingFormat() == AdFormat::Interstitial;
    ShowFormat(interstitial);
    const std::string left = CountdownText(network);
    if (Text* countdown = parts_.countdown.get()) countdown->text = left;
    Show(parts_.timer, !left.empty());
    if (Button* close = parts_.close.get()) close->interactable = network.closable();
    if (Button* action = parts_.action.get()) action->interactable = network.closable();
    // At 2.5 of 5 seconds the fill is 0.5; min holds it at 1 when a frame runs past the end.
    if (Image* progress = parts_.progress.get(); progress && !interstitial)
        progress->SetFillAmount(static_cast<float>(std::min(1.0, network.secondsShown() / HouseAdNetwork::kRewardedLength)));
}

}  // namespace hl
