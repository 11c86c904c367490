#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hl {

// The window's face of the review stand-in: a small "Enjoying Hemline?" card shown
// while a launched review flow is open, closed by a tap anywhere on it. While a card
// exists the flow waits for that tap instead of closing itself; headless runs have
// none. The window loop creates one per process; it persists across scenes. The
// game's content draws the card (CreateRoot, then its look under the root, then Bind).
class ReviewCard : public Component {
public:
    static constexpr int kSortingOrder = 9000;  // above the game, below the ad card

    // The objects of the card's look that the card drives.
    struct Parts {
        Ref<GameObject> panel;  // on screen while the flow is open
        Ref<Text> question;     // ReviewManager::kCardText
        Ref<Button> close;      // covers the screen: a tap anywhere closes the card
        Ref<Button> rate;       // optional call to action: closes it as well (the outcome is never reported)
    };

    // The persisting "ReviewCard" object: a screen canvas above the game with this component.
    static GameObject& CreateRoot();
    // Takes the look built under the root (its panel hidden until the flow opens) and wires its controls.
    void Bind(Parts parts);

    bool shown() const;                   // the card is on screen
    const Text* question() const { return parts_.question.get(); }
    Button* closeButton() const { return parts_.close.get(); }

    void Awake() override;
    void LateUpdate() override;  // mirrors the review flow
    void OnDestroy() override;

private:
    Parts parts_;
};

}  // namespace hl
