/*
 * Turns the bot's wishes into down, move and up events on Input, as a small state machine for one
 * finger. BeginFrame opens the frame and carries on what spans several: it lifts a tap or moves a
 * swipe along. A new press needs the finger up and not lifted in this frame, so a press never
 * follows a lift within one frame.
 */
#include "app/autoplay/BotFinger.h"

#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"

namespace hl::app {
namespace {

constexpr float kEdgeMargin = 0.05f;    // share of the width kept free at either side
constexpr float kAnchorHeight = 0.4f;   // drags start here, up from the bottom: below the prompt, above the buttons

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

bool OnScreen(glm::vec2 p) {
    const glm::vec2 size = ScreenSize();
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y;
}

// The button a press at `p` would hold belongs to the control called `name`.
bool ReachesControl(glm::vec2 p, std::string_view name) {
    const Button* button = UiEventSystem::ButtonAt(p);
    if (button == nullptr || !button->IsInteractable()) return false;
    // The button may sit below the named control in the hierarchy, so its parents' names count
    // too.
    for (const Transform* t = &button->transform(); t != nullptr; t = t->parent())
        if (t->gameObject().name == name) return true;
    return false;
}

}  // namespace

void BotFinger::BeginFrame() {
    liftedThisFrame_ = false;
    if (state_ == State::Swiping) SwipeStep();
    // A swipe that has just lifted is in state Up by now, so it returns here and no second FeedUp
    // follows.
    if (state_ != State::Tapping) return;
    Input::FeedUp();
    state_ = State::Up;
    liftedThisFrame_ = true;
}

bool BotFinger::CanPress(std::string_view name) {
    const std::optional<glm::vec2> centre = ClickTargets::Find(name);
    return centre && OnScreen(*centre) && ReachesControl(*centre, name);
}

bool BotFinger::Tap(std::string_view name) {
    if (!CanGoDown() || !CanPress(name)) return false;
    // CanPress has just found a centre, so there is a value to dereference.
    return TapAt(*ClickTargets::Find(name));
}

bool BotFinger::TapAt(glm::vec2 position) {
    if (!CanGoDown()) return false;
    Input::FeedDown(position);
    position_ = position;
    state_ = State::Tapping;
    return true;
}

glm::vec2 BotFinger::DragAnchor() {
    const glm::vec2 size = ScreenSize();
    return {size.x * 0.5f, size.y * kAnchorHeight};
}

void BotFinger::Drag(float dx) {
    if (state_ == State::Tapping || state_ == State::Swiping) return;
    if (state_ == State::Up) {
        if (!CanGoDown()) return;
        position_ = DragAnchor();
        Input::FeedDown(position_);
        state_ = State::Dragging;
        return;
    }
    const float width = ScreenSize().x;
    const float x = position_.x + dx;
    // At a width of 1000 the finger may move between 50 and 950. From 930 a dx of 30 would give
    // 960, so it lifts; the next frame's Drag presses at 500 and ignores its dx, and the one after
    // slides again.
    if (x < width * kEdgeMargin || x > width * (1.0f - kEdgeMargin)) {
        Release();  // pressed again at the anchor next frame
        return;
    }
    position_.x = x;
    Input::FeedMove(position_);
}

bool BotFinger::Swipe(glm::vec2 from, glm::vec2 to) {
    if (!CanGoDown()) return false;
    Input::FeedDown(from);
    position_ = swipeFrom_ = from;
    swipeTo_ = to;
    swipeFrame_ = 0;
    state_ = State::Swiping;
    return true;
}

void BotFinger::SwipeStep() {
    // Step 9 of 18 is halfway and step 18 lies exactly on swipeTo_. The lift waits for step 19, so
    // the finger rests on its goal for a frame first.
    if (++swipeFrame_ > kSwipeFrames) {
        Input::FeedUp();
        state_ = State::Up;
        liftedThisFrame_ = true;
        return;
    }
    position_ = glm::mix(swipeFrom_, swipeTo_, static_cast<float>(swipeFrame_) / static_cast<float>(kSwipeFrames));
    Input::FeedMove(position_);
}

void BotFinger::Release() {
    // Taps and swipes are left alone; BeginFrame ends those.
    if (state_ != State::Dragging) return;
    Input::FeedUp();
    state_ = State::Up;
    liftedThisFrame_ = true;
}

}  // namespace hl::app
