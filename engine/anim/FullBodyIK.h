#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace hl {

// Reaches a character's hands (or feet) for target objects on top of the animated
// pose, each limb solved as a two-bone chain (upper arm, forearm, hand). Runs every
// frame right after all animators. `positionWeight` blends: 0 leaves the animated
// pose untouched, 1 puts each end bone on its target (as far as the limb reaches),
// values in between reach part of the way. The limb bends in the plane it is already
// bent in, or toward `bendHint` when it is straight.
class FullBodyIK : public Component {
public:
    struct Limb {
        Ref<GameObject> upper;   // e.g. the upper arm
        Ref<GameObject> lower;   // e.g. the forearm, a child of `upper`
        Ref<GameObject> end;     // e.g. the hand, a child of `lower`
        Ref<GameObject> target;  // where `end` should be; a missing bone or target skips the limb
        glm::vec3 bendHint{0.0f, 0.0f, -1.0f};  // world direction the middle joint bends toward when straight
    };

    std::vector<Limb> limbs;
    float positionWeight = 0.0f;  // 0..1 (clamped)

    FullBodyIK();

    // Solves every limb once; the animation system calls it each frame.
    void Solve();

private:
    // Local rotations before and after the last solve, so a solve on bones that no clip
    // rewrote starts again from the pose it was given, not from its own result.
    struct Memory {
        glm::quat upperBefore{1, 0, 0, 0}, lowerBefore{1, 0, 0, 0};
        glm::quat upperAfter{1, 0, 0, 0}, lowerAfter{1, 0, 0, 0};
        bool valid = false;
    };
    void SolveLimb(const Limb& limb, Memory& memory, float weight);
    std::vector<Memory> memory_;
};

}  // namespace hl
