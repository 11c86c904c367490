#pragma once
#include <array>

#include <glm/glm.hpp>

namespace hl {

// The volume a camera sees, as six planes facing inwards, taken from its
// view-projection matrix (clip z from -w to w). Used to skip what lies wholly outside.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // True when the world-space box [lo, hi] lies wholly outside one of the planes. A box
    // near a corner may be kept though outside: never the other way round.
    bool Excludes(const glm::vec3& lo, const glm::vec3& hi) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz: normal, w: offset; inside where dot(n, p) + w >= 0
};

}  // namespace hl
