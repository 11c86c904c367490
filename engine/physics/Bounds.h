#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace hl {

// An axis-aligned box in world space, by its corners.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    // True when the boxes share at least one point (touching counts).
    bool Intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(min, o.max)) && glm::all(glm::lessThanEqual(o.min, max));
    }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::lessThanEqual(min, p)) && glm::all(glm::lessThanEqual(p, max));
    }
    // Grows the box to take in `p`.
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Narrows [enter, exit] to the stretch of t where o + t·d lies in the box widened by
    // `slack` on every side; false when the ray runs along an axis outside it. The caller
    // judges what is left (enter > exit: no stretch).
    bool NarrowRayRange(const glm::vec3& o, const glm::vec3& d, float slack, float& enter, float& exit) const {
        constexpr float kParallel = 1e-12f;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(d[k]) < kParallel) {
                if (o[k] < min[k] - slack || o[k] > max[k] + slack) return false;
                continue;
            }
            float t0 = (min[k] - o[k]) / d[k];
            float t1 = (max[k] - o[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
        }
        return true;
    }
};

}  // namespace hl
