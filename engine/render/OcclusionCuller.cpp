/*
 * Collects, for one camera view, the rectangles that can hide things, then answers whether a
 * world-space box is wholly behind one of them. Gather has to run first for each view: it replaces
 * both the shapes and the matrix Hides projects boxes with, so the two are compared in the same
 * projection. A rectangle becomes a world plane plus four screen-space edge lines, and a box is
 * hidden only if its eight corners pass against a single shape. Doubtful cases count as not
 * hidden, which costs at most an extra draw.
 */
#include "engine/render/OcclusionCuller.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

constexpr float kMinDepth = 1e-3f;  // clip w a projected point needs to count as in front of the eye

// Whether `occluder` hides anything now: it and its renderer drawn, its slot opaque.
bool Hiding(const Occluder& occluder) {
    if (!occluder.isActiveAndEnabled()) return false;
    const MeshRenderer* renderer = occluder.gameObject().GetComponent<MeshRenderer>();
    if (renderer == nullptr || !renderer->isActiveAndEnabled() || !renderer->mesh) return false;
    const auto& materials = renderer->sharedMaterials();
    // The bounds test must come first, since it guards the indexing; an empty slot hides nothing.
    return occluder.slot < materials.size() && materials[occluder.slot] && !materials[occluder.slot]->transparent();
}

}  // namespace

void OcclusionCuller::Gather(const glm::mat4& viewProjection, const glm::vec3& eye, bool perspective) {
    occluders_.clear();
    viewProjection_ = viewProjection;
    // The list is already cleared here, so a non-perspective view leaves no shapes from the
    // previous one.
    if (!perspective) return;
    World::Get().ForEachObjectOfType<Occluder>([&](Occluder& occluder) {
        if (!Hiding(occluder)) return;
        const glm::mat4 model = occluder.transform().localToWorldMatrix();
        const glm::vec3 centre(model * glm::vec4(occluder.center, 1.0f));
        // The first two columns of the matrix are the object's x and y axes in world space, with
        // their lengths giving the scale.
        const glm::vec3 alongX(model[0]), alongY(model[1]);
        const float lengthX = glm::length(alongX), lengthY = glm::length(alongY);
        const float halfX = occluder.halfSize.x * lengthX - kMargin, halfY = occluder.halfSize.y * lengthY - kMargin;
        // Also rejects a zero-scaled axis before the divisions below: length 0 gives a half size
        // of -0.01. A half size of 0.5 at scale 2 gives 0.99.
        if (halfX <= 0.0f || halfY <= 0.0f) return;
        const glm::vec3 u = alongX / lengthX * halfX, v = alongY / lengthY * halfY;
        glm::vec3 normal = glm::normalize(glm::cross(u, v));
        float offset = -glm::dot(normal, centre);
        const float eyeSide = glm::dot(normal, eye) + offset;
        if (std::abs(eyeSide) <= kMargin) return;  // seen edge on
        // Flipping both parts keeps the same plane but puts the eye on its negative side, so
        // larger values mean farther behind.
        if (eyeSide > 0.0f) normal = -normal, offset = -offset;
        Shape shape;
        shape.plane = glm::vec4(normal, offset - kMargin);  // a box counts as behind only past the margin
        const glm::vec3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
        glm::vec2 screen[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 clip = viewProjection * glm::vec4(corners[i], 1.0f);
            if (clip.w <= kMinDepth || clip.z < -clip.w) return;  // crosses the near plane: not wholly drawn
            screen[i] = glm::vec2(clip) / clip.w;
        }
        // The projected rectangle is a convex quad; its edges face inwards whichever way it winds.
        const glm::vec2 a = screen[1] - screen[0], b = screen[2] - screen[0];
        // The cross product's sign tells the winding. For (0,0), (1,0), (1,1), (0,1) it is 1, and
        // the first edge's inward vector is (0,1), pointing into the square.
        const float winding = a.x * b.y - a.y * b.x > 0.0f ? 1.0f : -1.0f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = screen[i], q = screen[(i + 1) % 4];
            const glm::vec2 inward = winding * glm::vec2(-(q.y - p.y), q.x - p.x);
            shape.edges[i] = glm::vec3(inward, -glm::dot(inward, p));
        }
        shape.screenLo = glm::min(glm::min(screen[0], screen[1]), glm::min(screen[2], screen[3]));
        shape.screenHi = glm::max(glm::max(screen[0], screen[1]), glm::max(screen[2], screen[3]));
        occluders_.push_back(shape);
    });
}

// Corners are enough because the box, the projected quad and the half-space behind the plane are
// all convex. Occluders do not combine: a box covered half by one and half by its neighbour is
// still drawn.
bool OcclusionCuller::Hides(const glm::vec3& lo, const glm::vec3& hi) const {
    if (occluders_.empty()) return false;
    std::array<glm::vec3, 8> corners;
    std::array<glm::vec2, 8> screen;
    glm::vec2 screenLo(1e30f), screenHi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose lo or hi per axis: i = 5 takes hi.x, lo.y, hi.z.
        corners[i] = glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const glm::vec4 clip = viewProjection_ * glm::vec4(corners[i], 1.0f);
        if (clip.w <= kMinDepth) return false;  // reaches behind the eye
        screen[i] = glm::vec2(clip) / clip.w;
        screenLo = glm::min(screenLo, screen[i]);
        screenHi = glm::max(screenHi, screen[i]);
    }
    return std::any_of(occluders_.begin(), occluders_.end(), [&](const Shape& s) {
        // A box whose screen bounds stick out of the quad's bounds cannot fit inside the quad, so
        // the corner loop is skipped.
        if (glm::any(glm::lessThan(screenLo, s.screenLo)) || glm::any(glm::greaterThan(screenHi, s.screenHi))) return false;
        for (int i = 0; i < 8; ++i) {
            if (glm::dot(glm::vec3(s.plane), corners[i]) + s.plane.w < 0.0f) return false;  // not behind its plane
            const glm::vec3 p(screen[i], 1.0f);
            for (const glm::vec3& e : s.edges)
                if (glm::dot(e, p) < 0.0f) return false;
        }
        return true;
    });
}

}  // namespace hl
