#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class SpriteRenderer;
}

// The dressing room's bin. Garment input changes its sprite's colour, alpha, turn
// and scale; the bin itself only knows its pulse.
class GarbageControl : public hl::Component {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseHalfSeconds = 0.25f;
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};  // a garment over the bin would go in

    hl::Ref<hl::SpriteRenderer> spriteRenderer;  // the bin's sprite

    // Swells the sprite to 1.1 and back, a quarter second each way: a garment went in.
    void ScaleEffect();
    // Sets the sprite's colour at once (no sprite: nothing).
    void SetColor(const glm::vec4& color);
};
