#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/OrientedBox.h"

namespace hl {

// A box shape in its object's local space, turned and scaled with the object.
//
// Trigger contacts: every frame, before Update, each live box that is a trigger is
// tested against every other live box on another object (a trigger or not). When a
// pair starts to overlap, OnTriggerEnter(other) is called on the enabled components
// of the first box's object, then on those of the second box's object (the box created
// first is the first). A pair delivers once per entry: again only after it has stopped
// overlapping, or after one of its boxes was switched off or its object hidden, and
// then meets again. Both boxes are checked before every single call, so a box that a
// handler switches off (or whose object it hides or destroys) delivers nothing more,
// even in that frame. No body component is needed on either side. Mesh colliders are
// for ray casts only and take no part in contacts.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};  // box centre, local units
    glm::vec3 size{1.0f};    // full edge lengths, local units (the object's scale applies)

    BoxCollider();

    // The box in world space as it stands now (kept while the object, its parents, centre and size stay put).
    const OrientedBox& worldBox() const;

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    mutable OrientedBox world_;
    mutable Bounds worldBounds_;
    mutable uint32_t worldVersion_ = 0;  // the transform's version it was computed at; 0: never
    mutable glm::vec3 worldCenter_{0.0f};
    mutable glm::vec3 worldSize_{0.0f};
};

}  // namespace hl
