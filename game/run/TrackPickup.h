#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
}  // namespace hl

// Something on the track the runner touches once for `value`: on the touch it hides,
// switches its box off so it counts once, and plays its particles.
class TrackPickup : public hl::Component {
public:
    int32_t value = 0;
    hl::Ref<hl::MeshRenderer> meshRenderer;
    hl::Ref<hl::BoxCollider> boxCollider;
    hl::Ref<hl::ParticleSystem> particleSystem;

    void Hit();
};
