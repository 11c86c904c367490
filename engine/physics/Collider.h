#pragma once
#include "engine/physics/Bounds.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/GameObject.h"

namespace hl {

// Base of the shapes that ray casts hit and trigger volumes meet. Switch one off
// with SetEnabled(false): from that call on it is hit by no ray and delivers no
// contact, in that frame or later. The object's layer (GameObject::layer) decides
// which ray casts see it; its tag (GameObject::tag) is for the game to read.
class Collider : public Component {
public:
    bool isTrigger = false;  // a trigger volume: reports entries of other boxes (see BoxCollider.h)

    Collider();
    ~Collider() override;

    // True while it takes part in ray casts and contacts: enabled, object active in the hierarchy, not destroyed.
    bool isLive() const { return isActiveAndEnabled(); }

    // World-space box around the shape (zero size at the object's position when the shape is empty).
    virtual Bounds bounds() const = 0;

    // Casts a world ray against this shape alone, whatever its layer or state. Fills `hit`
    // (collider, point, normal, distance) and returns true on a hit within `maxDistance`.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
};

}  // namespace hl
