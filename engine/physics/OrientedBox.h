#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace hl {

// A box in world space: its centre and three half-edge vectors. The vectors are
// the columns of the object's world matrix times half the box size, so they carry
// rotation and scale (and stay correct under skewing parents: the box is then a
// parallelepiped).
struct OrientedBox {
    glm::vec3 center{0.0f};
    std::array<glm::vec3, 3> halfAxes{glm::vec3(0.5f, 0, 0), glm::vec3(0, 0.5f, 0), glm::vec3(0, 0, 0.5f)};

    // The box `size` centred on `localCenter` in the space that `localToWorld` maps to the world.
    static OrientedBox FromLocal(const glm::mat4& localToWorld, const glm::vec3& localCenter, const glm::vec3& size);

    Bounds bounds() const;
    // Half the length of the box's shadow on `axis` (axis need not be unit length; the result scales with it).
    float ProjectedRadius(const glm::vec3& axis) const;
    // True when the boxes share a point (touching counts); separating-axis test.
    bool Overlaps(const OrientedBox& other) const;
};

}  // namespace hl
