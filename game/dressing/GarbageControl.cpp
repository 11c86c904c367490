/*
 * Pulses and tints the bin's sprite.
 */
#include "game/dressing/GarbageControl.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tweens.h"

void GarbageControl::ScaleEffect() {
    hl::SpriteRenderer* sprite = spriteRenderer.get();
    if (sprite == nullptr) return;
    hl::Transform& t = sprite->transform();
    // The shrink starts from the swell's completion, so the two tweens never pull at the scale
    // together; it ends at exactly 1, whatever the scale was before.
    hl::tween::Scale(t, kPulseScale, kPulseHalfSeconds).SetEase(hl::Ease::Linear).OnComplete([&t] {
        hl::tween::Scale(t, 1.0f, kPulseHalfSeconds).SetEase(hl::Ease::Linear);
    });
}

void GarbageControl::SetColor(const glm::vec4& color) {
    if (hl::SpriteRenderer* sprite = spriteRenderer.get()) sprite->SetColor(color);
}
