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
// none. The window loop creates one per process (Create); it persists across scenes.
class ReviewCard : public Component {
public:
    static constexpr int kSortingOrder = 9000;  // above the game, below the ad card

    // Builds the card's objects under a persisting screen canvas; returns the root.
    static GameObject& Create();

    bool shown() const;                   // the card is on screen
    const Text* question() const { return question_.get(); }
    Button* closeButton() const { return close_.get(); }

    void Awake() override;
    void LateUpdate() override;  // mirrors the review flow
    void OnDestroy() override;

private:
    Ref<GameObject> panel_;
    Ref<Text> question_;
    Ref<Button> close_;
};

}  // namespace hl
