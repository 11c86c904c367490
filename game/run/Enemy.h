#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
}  // namespace hl

// A hazard on the track (tag "Enemy"). The runner loses `value` when she touches
// it; the hazard puffs away and switches its box off so it counts once.
class Enemy : public hl::Component {
public:
    static constexpr int32_t kDefaultValue = 50;

    int32_t value = kDefaultValue;  // cash taken
    hl::Ref<hl::MeshRenderer> meshRenderer;
    hl::Ref<hl::BoxCollider> boxCollider;
    hl::Ref<hl::ParticleSystem> particleSystem;

    void Hit();
};
