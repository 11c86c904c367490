/*
 * Tracks one pointer from fed events. Press and release flags stay set until EndFrame, so a quick
 * tap within one frame shows both, and EndFrame must run after the frame's readers.
 */
#include "engine/input/Input.h"

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
// Exists only for its initializer, which registers Reset at start-up.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, &Input::Reset);
}  // namespace

void Input::FeedDown(glm::vec2 position) {
    if (held_) return;  // only the first finger counts
    held_ = true;
    pressedThisFrame_ = true;
    position_ = position;
}

void Input::FeedMove(glm::vec2 position) {
    if (held_) position_ = position;
}

void Input::FeedUp() {
    if (!held_) return;
    held_ = false;
    releasedThisFrame_ = true;
}

void Input::EndFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
}

void Input::Reset() {
    EndFrame();
    held_ = false;
    position_ = glm::vec2(0.0f);
}

}  // namespace hl
