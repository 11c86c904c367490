#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace hl {

// Tells the renderer which boxes the drawing camera sees wholly behind an Occluder, so it can
// skip them: every corner of the box must lie behind the occluder's plane, seen through its
// rectangle (shrunk by a margin, so rounding in the rasterizer never shows a skipped pixel).
// Only perspective cameras, and only occluders wholly beyond the near plane, are used.
class OcclusionCuller {
public:
    // Takes the scene's occluders that hide something now, as the camera at `eye` with
    // `viewProjection` sees them; with `perspective` false, none (Hides is then always false).
    void Gather(const glm::mat4& viewProjection, const glm::vec3& eye, bool perspective);
    // True when the world-space box [lo, hi] lies wholly behind one gathered occluder.
    bool Hides(const glm::vec3& lo, const glm::vec3& hi) const;
    size_t occluderCount() const { return occluders_.size(); }

    static constexpr float kMargin = 0.01f;  // world units the rectangle shrinks by and a box must lie behind its plane

private:
    struct Shape {
        std::array<glm::vec3, 4> edges;  // screen-space lines (x, y, 1) · e >= 0 inside, from the projected corners
        glm::vec2 screenLo, screenHi;    // the projected corners' bounds, a quick first test
        glm::vec4 plane;                 // world plane, the eye on its negative side
    };
    std::vector<Shape> occluders_;  // kept between frames: gathering allocates nothing once grown
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace hl
