#pragma once
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hl {

// The window's face of the house ad network: a full-screen card drawn over
// everything while an ad is on screen, with its countdown and a close control (an
// interstitial can be closed after its countdown, a rewarded video at any time,
// skipped if before its end). While a card exists the network waits for that
// control instead of closing interstitials itself; headless runs have none.
// The window loop creates one per process; it persists across scenes. The game's
// content draws the card (CreateRoot, then its look under the root, then Bind).
class HouseAdCard : public Component {
public:
    static constexpr int kSortingOrder = 10000;  // above every game canvas

    // The objects of the card's look that the card drives.
    struct Parts {
        Ref<GameObject> panel;       // covers the screen (and takes its clicks) while an ad is on screen
        Ref<Text> title;
        Ref<Text> countdown;         // whole seconds still to wait; empty once there is nothing to wait for
        Ref<GameObject> timer;       // optional: what frames the countdown, shown while it counts
        Ref<Button> close;           // closes the ad when the network allows; interactable only then
        Ref<Button> action;          // optional call to action: closes an interstitial once it is closable
        Ref<Image> progress;         // optional: filled with a rewarded video's share played
        std::vector<Ref<GameObject>> interstitialOnly;  // shown for interstitials, hidden for rewarded videos
        std::vector<Ref<GameObject>> rewardedOnly;      // the other way round
    };

    // The persisting "HouseAdCard" object: a screen canvas above the game with this component.
    static GameObject& CreateRoot();
    // Takes the look built under the root (its panel hidden until an ad opens) and wires its controls.
    void Bind(Parts parts);

    bool shown() const;                  // the card is on screen
    const Text* title() const { return parts_.title.get(); }
    const Text* countdown() const { return parts_.countdown.get(); }
    Button* closeButton() const { return parts_.close.get(); }

    void Awake() override;
    void LateUpdate() override;  // mirrors the network after its frame tick
    void OnDestroy() override;

private:
    void ShowFormat(bool interstitial) const;

    Parts parts_;
};

}  // namespace hl
