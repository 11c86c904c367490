#pragma once
#include <glm/glm.hpp>

namespace hl {

// The primary pointer (first finger or the left mouse button); other fingers are
// ignored. Positions are pixels with the origin at the bottom-left, y up. The
// window loop or the input script feeds it before each frame; the frame reads it.
class Input {
public:
    static bool GetPointerDown() { return pressedThisFrame_; }   // went down this frame
    static bool GetPointerUp() { return releasedThisFrame_; }    // went up this frame
    static bool GetPointer() { return held_; }                    // is down now
    static glm::vec2 pointerPosition() { return position_; }     // pixels, origin bottom-left

    static void FeedDown(glm::vec2 position);
    static void FeedMove(glm::vec2 position);
    static void FeedUp();
    // Clears the this-frame flags; call after the frame ran.
    static void EndFrame();
    static void Reset();

private:
    static inline bool pressedThisFrame_ = false;
    static inline bool releasedThisFrame_ = false;
    static inline bool held_ = false;
    static inline glm::vec2 position_{0.0f};
};

}  // namespace hl
