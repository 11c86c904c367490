#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "game/core/ClothesCategory.h"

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
    std::vector<Ref<GameObject>> bones;   // indexed by CharacterRig::Bone
};

DesignerLook BuildDesignerLook(GameObject& parent, float footY);

// A fixed outfit piece: a garment of the catalogue by id, in one of its colourways.
struct LookPiece {
    ClothesCategory category;
    int32_t id;
    size_t colourway;
};

// Any other dressed character on the same rig and clips (the runway's jury): the
// outfit and the skin and lipstick variants are the caller's; she stands ("State" 100).
DesignerLook BuildCharacterLook(GameObject& parent, float footY, std::span<const LookPiece> outfit, size_t skin,
                                size_t lipstick);

}  // namespace hl::content
