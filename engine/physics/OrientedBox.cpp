/*
 * Builds a world-space box from a local one and answers bounds and overlap queries on it.
 * FromLocal scales the matrix columns into half edges, then repairs any that are too short, so the
 * later cross products have three directions to work with. Both queries rest on the same idea: the
 * box's reach along an axis is the sum of its half edges' absolute projections.
 */
#include "engine/physics/OrientedBox.h"

#include <cmath>

namespace hl {
namespace {

// Boxes flattened to nothing along an axis (zero size or zero scale) still need three
// independent axes for the separating-axis test and the ray test; they get a sliver.
constexpr float kSliver = 1e-4f;

// Crosses with x unless v lies mostly along x, where the result would be tiny. A zero v gives
// zero, which the caller checks for.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    const glm::vec3 pick = std::abs(v.x) < 0.9f * glm::length(v) ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::cross(v, pick);
}

// Tries the axis's own direction, then a perpendicular to the other two, then one to the next
// axis, then a world axis. A zero size keeps its direction; a zero scale loses it and needs the
// fallbacks.
void RepairFlatAxes(std::array<glm::vec3, 3>& axes, const std::array<glm::vec3, 3>& directions) {
    for (int i = 0; i < 3; ++i) {
        if (glm::length(axes[i]) >= kSliver) continue;
        glm::vec3 dir = directions[i];
        if (glm::length(dir) < kSliver) dir = glm::cross(axes[(i + 1) % 3], axes[(i + 2) % 3]);
        if (glm::length(dir) < kSliver) dir = AnyPerpendicular(axes[(i + 1) % 3]);
        if (glm::length(dir) < kSliver) dir = glm::vec3(i == 0, i == 1, i == 2);
        axes[i] = glm::normalize(dir) * kSliver;
    }
}

}  // namespace

OrientedBox OrientedBox::FromLocal(const glm::mat4& localToWorld, const glm::vec3& localCenter, const glm::vec3& size) {
    OrientedBox box;
    box.center = glm::vec3(localToWorld * glm::vec4(localCenter, 1.0f));
    std::array<glm::vec3, 3> directions;
    for (int i = 0; i < 3; ++i) {
        directions[i] = glm::vec3(localToWorld[i]);
        // A negative size gives the same box as a positive one. Size 4 under scale 2 gives a half
        // edge of length 4.
        box.halfAxes[i] = directions[i] * (std::abs(size[i]) * 0.5f);
    }
    RepairFlatAxes(box.halfAxes, directions);
    return box;
}

Bounds OrientedBox::bounds() const {
    const glm::vec3 extent = glm::abs(halfAxes[0]) + glm::abs(halfAxes[1]) + glm::abs(halfAxes[2]);
    return {center - extent, center + extent};
}

float OrientedBox::ProjectedRadius(const glm::vec3& axis) const {
    return std::abs(glm::dot(halfAxes[0], axis)) + std::abs(glm::dot(halfAxes[1], axis)) +
           std::abs(glm::dot(halfAxes[2], axis));
}

bool OrientedBox::Overlaps(const OrientedBox& other) const {
    const auto& a = halfAxes;
    const auto& b = other.halfAxes;
    // Face normals come from cross products because, under skew, a half edge need not be
    // perpendicular to its face.
    glm::vec3 axes[15] = {
        glm::cross(a[1], a[2]), glm::cross(a[2], a[0]), glm::cross(a[0], a[1]),
        glm::cross(b[1], b[2]), glm::cross(b[2], b[0]), glm::cross(b[0], b[1]),
    };
    int n = 6;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = glm::cross(a[i], b[j]);

    const glm::vec3 between = other.center - center;
    for (const glm::vec3& raw : axes) {
        const float len = glm::length(raw);
        // Two repaired edges at right angles still cross to about 1e-8, so they pass this limit.
        if (!(len > 1e-12f)) continue;  // parallel edges: covered by the face axes
        const glm::vec3 axis = raw / len;
        if (std::abs(glm::dot(between, axis)) > ProjectedRadius(axis) + other.ProjectedRadius(axis)) return false;
    }
    return true;
}

}  // namespace hl
