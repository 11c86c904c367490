#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Ref.h"

namespace hl {

class Collider;
class GameObject;
class Transform;

// A half-line in world space.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // any non-zero length; casts measure distance along its unit vector

    glm::vec3 GetPoint(float distance) const;  // origin + unit direction × distance (world units)
};

// What a ray cast hit. The collider is a weak handle: a hit kept across frames
// reads as empty once its collider is destroyed.
struct RaycastHit {
    Ref<Collider> collider;     // the collider hit; null when nothing was hit
    glm::vec3 point{0.0f};      // world position of the hit
    glm::vec3 normal{0.0f};     // unit world surface normal at the hit, turned to face the ray
    float distance = 0.0f;      // world units from the ray's origin to `point`

    GameObject* gameObject() const;  // the hit collider's object, or null
    Transform* transform() const;    // the hit collider's transform, or null
};

// A set of GameObject::layer values (0..31): bit n stands for layer n.
using LayerMask = uint32_t;

namespace Layers {
inline constexpr LayerMask kEverything = 0xFFFFFFFFu;
inline constexpr LayerMask kNothing = 0u;
// The mask of one layer; a layer outside 0..31 gives the empty mask.
constexpr LayerMask Mask(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
// True when `layer` belongs to `mask`.
constexpr bool Contains(LayerMask mask, int layer) { return (mask & Mask(layer)) != 0; }
}  // namespace Layers

// Scene queries against every collider that is enabled, on an active object and
// not destroyed. Trigger volumes are hit like solid shapes. A box whose inside
// holds the ray's origin is not hit (the ray has to enter it from outside); mesh
// triangles are hit from both sides.
//
// Trigger contacts (Component::OnTriggerEnter) are delivered by the same module
// each frame, before Update; BoxCollider.h has the rules.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within `maxDistance` world units among colliders whose
    // object's layer is in `layerMask`. Fills `hit` and returns true; leaves `hit` empty and
    // returns false when nothing is hit or the direction is zero.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask layerMask = Layers::kEverything);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask layerMask = Layers::kEverything);

    // Every hit along the ray (one per collider), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask layerMask = Layers::kEverything);
};

}  // namespace hl
