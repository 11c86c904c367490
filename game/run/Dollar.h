#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
}  // namespace hl

// A money note on the track (tag "Dollar"). The runner reads `value` when she
// touches it; the note only bursts and goes, switching its box off so it counts once.
class Dollar : public hl::Component {
public:
    hl::Ref<hl::ParticleSystem> particleSystem;
    hl::Ref<hl::MeshRenderer> meshRenderer;
    hl::Ref<hl::BoxCollider> boxCollider;
    int32_t value = 0;  // cash added

    void Hit();
};
