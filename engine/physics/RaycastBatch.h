#pragma once
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/Physics.h"

namespace hl {

class Collider;

// Many ray casts against one layer mask while nothing changes in between (a read-only
// pass such as a snapshot of the room). Gathers the live colliders in the mask once, with
// their world boxes, so each cast tests only those and skips the ones whose box it misses.
// Every cast gives the hit Physics::Raycast would give at the moment the batch was made.
// Make a new batch after any collider moved, was switched, changed layer, came or went.
class RaycastBatch {
public:
    explicit RaycastBatch(LayerMask layerMask);

    // As Physics::Raycast with this batch's mask.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::kInfinity) const;

    // Whether `target` is what Raycast(ray, hit, maxDistance) would hit: the target is cast
    // first, so the others need a look only where they could come nearer than it. With a
    // `clearance`, every other hit must also lie at least that much farther: two surfaces
    // closer than that are a tie that a ray a rounding away may break the other way.
    bool HitsFirst(const Ray& ray, const Collider& target, float maxDistance = Physics::kInfinity,
                   float clearance = 0.0f) const;

    size_t candidateCount() const { return candidates_.size(); }  // live colliders in the mask

private:
    struct Candidate {
        const Collider* collider;
        Bounds bounds;  // world box, padded so rounding never misses what the shape's own test hits
    };
    std::vector<Candidate> candidates_;  // in creation order: ties go to the one created first
};

}  // namespace hl
