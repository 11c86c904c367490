#pragma once
#include <string_view>

#include <glm/glm.hpp>

namespace hl::app {

// The autoplay bot's one finger. Everything it does goes through engine Input, as a
// player's finger would: taps on named controls (pressed at the control's centre and
// released on the next frame, like an input script's click) and a held drag that
// steers. A drag that would leave the screen lifts and presses again at the middle.
class BotFinger {
public:
    // Call first in every frame, before anything else is fed: ends a tap begun last frame.
    // A finger lifted in a frame presses again in the next one at the earliest.
    void BeginFrame();

    // Whether a press at the centre of the control called `name` would reach it now:
    // on screen, interactable, and not covered by anything drawn over it.
    static bool CanPress(std::string_view name);
    // Taps the control: false (nothing fed) when it cannot be pressed or the finger is busy.
    bool Tap(std::string_view name);
    // Taps the screen at `position` (pixels, origin bottom-left); false while the finger is busy.
    bool TapAt(glm::vec2 position);

    // Holds the finger down and slides it `dx` pixels sideways this frame. The first
    // call of a drag only presses; a slide that would leave the screen lifts instead.
    void Drag(float dx);
    // Presses at `from`, slides to `to` over the next kSwipeFrames frames and lifts on
    // the frame after: a garment carried onto a model. False while the finger is busy.
    bool Swipe(glm::vec2 from, glm::vec2 to);
    // Lifts a held drag; nothing if the finger is up.
    void Release();

    bool dragging() const { return state_ == State::Dragging; }
    bool idle() const { return state_ == State::Up; }

private:
    static constexpr int kSwipeFrames = 18;

    enum class State { Up, Tapping, Dragging, Swiping };

    void SwipeStep();

    static glm::vec2 DragAnchor();

    bool CanGoDown() const { return state_ == State::Up && !liftedThisFrame_; }

    State state_ = State::Up;
    bool liftedThisFrame_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 swipeFrom_{0.0f}, swipeTo_{0.0f};
    int swipeFrame_ = 0;
};

}  // namespace hl::app
