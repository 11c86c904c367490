#pragma once
#include "engine/runtime/GameObject.h"

namespace hl {
class Animator;
class SkinnedMeshRenderer;
}  // namespace hl

namespace hl::content {

// The fashion designer's look: the shared character rig and body in a fixed outfit
// (blazer, turtleneck, wide trousers, heels and a ponytail) under `parent`, with
// feet `footY` below it, played by her own animator:
//   "State" 100 idle, 1 walk, 2 pushed back, 444 beaten.
struct DesignerLook {
    Animator* animator = nullptr;
    SkinnedMeshRenderer* body = nullptr;  // blend shape 0 is her smile (the intro)
};

DesignerLook BuildDesignerLook(GameObject& parent, float footY);

}  // namespace hl::content
