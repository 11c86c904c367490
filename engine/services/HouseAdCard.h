#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hl {

// The window's face of the house ad network: a full-screen "Advertisement" card
// drawn over everything while an ad is on screen, with its countdown and a close
// control (an interstitial can be closed after its countdown, a rewarded video at
// any time, skipped if before its end). While a card exists the network waits for
// that control instead of closing interstitials itself; headless runs have none.
// The window loop creates one per process (Create); it persists across scenes.
class HouseAdCard : public Component {
public:
    static constexpr int kSortingOrder = 10000;  // above every game canvas

    // Builds the card's objects under a persisting screen canvas; returns the root.
    static GameObject& Create();

    bool shown() const;                  // the card is on screen
    const Text* title() const { return title_.get(); }
    const Text* countdown() const { return countdown_.get(); }
    Button* closeButton() const { return close_.get(); }

    void Awake() override;
    void LateUpdate() override;  // mirrors the network after its frame tick
    void OnDestroy() override;

private:
    Ref<GameObject> panel_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    Ref<Button> close_;
};

}  // namespace hl
