#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsScene.h"
#include "engine/runtime/GameObject.h"

namespace hl {

BoxCollider::BoxCollider() { PhysicsScene::Get().AddBox(*this); }

const OrientedBox& BoxCollider::worldBox() const {
    const Transform& t = transform();
    if (worldVersion_ != t.worldVersion() || worldCenter_ != center || worldSize_ != size) {
        world_ = OrientedBox::FromLocal(t.localToWorldMatrix(), center, size);
        worldBounds_ = world_.bounds();
        // Read after the matrix: computing it is what lets later changes move the version on.
        worldVersion_ = t.worldVersion();
        worldCenter_ = center;
        worldSize_ = size;
    }
    return world_;
}

Bounds BoxCollider::bounds() const {
    worldBox();
    return worldBounds_;
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = ray.direction / length;

    // In the box's own frame it is the cube [-1, 1]^3; an affine map keeps the ray parameter,
    // so the slab distances below are world distances.
    const OrientedBox& box = worldBox();
    const glm::mat3 toWorld(box.halfAxes[0], box.halfAxes[1], box.halfAxes[2]);
    const glm::mat3 toBox = glm::inverse(toWorld);
    const glm::vec3 o = toBox * (ray.origin - box.center);
    const glm::vec3 d = toBox * dir;

    float enter = -Physics::kInfinity;
    float exit = Physics::kInfinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) {
            if (std::abs(o[k]) > 1.0f) return false;
            continue;
        }
        float t0 = (-1.0f - o[k]) / d[k];
        float t1 = (1.0f - o[k]) / d[k];
        float sign = -1.0f;  // entering through the -k face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = k;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;  // starts inside, or too far

    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    hit.collider = Ref<Collider>(const_cast<BoxCollider*>(this));
    hit.distance = enter;
    hit.point = ray.origin + dir * enter;
    hit.normal = glm::normalize(glm::transpose(toBox) * localNormal);
    return true;
}

}  // namespace hl
