#include "engine/physics/RaycastBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

namespace hl {
namespace {

// Boxes and ray ranges are widened by this share of the coordinates' size, far above float
// rounding; beyond kModerate a cast skips the box test and asks every candidate.
constexpr float kPadShare = 1e-4f;
constexpr float kModerate = 1e8f;

float Largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// A ray made ready for the candidates' box test: its unit direction and the slack its origin asks for.
struct Cast {
    glm::vec3 origin{0.0f};
    glm::vec3 dir{0.0f};
    bool boxTest = false;  // false far out (and for NaN): every candidate is asked
    float slack = 0.0f;

    // False only when the ray origin + t·dir cannot meet the box for any t in [0, reach].
    bool MayMeet(const Bounds& box, float reach) const {
        if (!boxTest) return true;
        float enter = -std::numeric_limits<float>::infinity();
        float exit = std::numeric_limits<float>::infinity();
        return box.NarrowRayRange(origin, dir, slack, enter, exit) && enter <= exit + slack && exit >= -slack &&
               enter <= reach + slack;
    }
};

// False for a ray that casts nothing.
bool Prepare(const Ray& ray, float maxDistance, Cast& cast) {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    cast.origin = ray.origin;
    cast.dir = ray.direction / length;
    cast.boxTest = Largest(ray.origin) < kModerate;
    cast.slack = kPadShare * (1.0f + Largest(ray.origin));
    return true;
}

}  // namespace

RaycastBatch::RaycastBatch(LayerMask layerMask) {
    PhysicsScene::Get().colliders().ForEachLive([&](Collider& c) {
        if (!Layers::Contains(layerMask, c.gameObject().layer)) return;
        const Bounds b = c.bounds();
        const float pad = kPadShare * (1.0f + std::max(Largest(b.min), Largest(b.max)));
        candidates_.push_back({&c, {b.min - glm::vec3(pad), b.max + glm::vec3(pad)}});
    });
}

bool RaycastBatch::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    hit = RaycastHit{};
    Cast cast;
    if (!Prepare(ray, maxDistance, cast)) return false;
    bool found = false;
    for (const Candidate& c : candidates_) {
        const float reach = found ? std::min(maxDistance, hit.distance) : maxDistance;
        if (!cast.MayMeet(c.bounds, reach)) continue;
        RaycastHit h;
        if (!c.collider->Raycast(ray, h, maxDistance)) continue;
        if (found && h.distance >= hit.distance) continue;  // ties go to the collider created first
        hit = h;
        found = true;
    }
    return found;
}

bool RaycastBatch::HitsFirst(const Ray& ray, const Collider& target, float maxDistance, float clearance) const {
    Cast cast;
    if (!Prepare(ray, maxDistance, cast)) return false;
    const auto mine = std::find_if(candidates_.begin(), candidates_.end(),
                                   [&](const Candidate& c) { return c.collider == &target; });
    RaycastHit own;
    if (mine == candidates_.end() || !target.Raycast(ray, own, maxDistance)) return false;
    const float clear = std::max(clearance, 0.0f);
    for (auto c = candidates_.begin(); c != candidates_.end(); ++c) {
        if (c == mine || !cast.MayMeet(c->bounds, own.distance + clear)) continue;
        RaycastHit h;
        if (!c->collider->Raycast(ray, h, maxDistance)) continue;
        if (clear > 0.0f && std::abs(h.distance - own.distance) < clear) return false;
        if (h.distance < own.distance || (h.distance == own.distance && c < mine)) return false;  // ties: created first
    }
    return true;
}

}  // namespace hl
