/*
 * Answers scene-wide ray casts by walking the live colliders, filtering by layer and letting each
 * shape compute its own hit. Raycast keeps the nearest hit, while RaycastAll gathers one per
 * collider and sorts them. There is no spatial index here, so a cast costs more with every live
 * collider.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/runtime/GameObject.h"

namespace hl {
namespace {

// NaN fails these comparisons, so a bad ray is turned away before the walk starts.
bool Castable(const Ray& ray, float maxDistance) {
    const float length = glm::length(ray.direction);
    return length > 0.0f && std::isfinite(length) && maxDistance >= 0.0f;
}

// Calls fn(hit) for every collider in the mask that the ray hits, in creation order.
template <class F> void ForEachHit(const Ray& ray, float maxDistance, LayerMask layerMask, F&& fn) {
    PhysicsScene::Get().colliders().ForEachLive([&](Collider& c) {
        // A layer outside 0..31 has an empty mask, so such an object is skipped even with
        // kEverything.
        if (!Layers::Contains(layerMask, c.gameObject().layer)) return;
        RaycastHit h;
        if (c.Raycast(ray, h, maxDistance)) fn(h);
    });
}

}  // namespace

glm::vec3 Ray::GetPoint(float distance) const {
    const float length = glm::length(direction);
    // Dividing by the length makes distance count in world units: direction (0,0,2) and distance 3
    // move 3 along z.
    return length > 0.0f ? origin + direction * (distance / length) : origin;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    // Cleared before the checks, so a rejected ray does not leave an earlier result behind.
    hit = RaycastHit{};
    if (!Castable(ray, maxDistance)) return false;
    bool found = false;
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) {
        // Without found, the cleared distance of 0 would make every hit look too far.
        if (found && h.distance >= hit.distance) return;  // ties go to the collider created first
        hit = h;
        found = true;
    });
    return found;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    if (!Castable(ray, maxDistance)) return hits;
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) { hits.push_back(h); });
    // A stable sort keeps creation order among equal distances, matching the tie rule in Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace hl
