/*
 * Turns simple solids into a triangle list, accumulated in one mesh and copied out by Build. The
 * shape methods compute corners in their own frame and pass them through AddTriangle to Emit,
 * which applies the current slot, bone and placement. Those three settings stay in force until
 * changed, so they must be set before the shapes they concern. Corners are wound so that the cross
 * product of a triangle's first two edges points out of the solid, which the renderer's back-face
 * culling relies on.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace hl {
namespace {
constexpr float kTau = 6.28318530718f;
}

Primitives& Primitives::Slot(size_t slot) {
    slot_ = slot;
    return *this;
}

Primitives& Primitives::Bone(int bone) {
    bone_ = bone;
    return *this;
}

// Replaces the placement and does not combine with the one before.
Primitives& Primitives::SetPlacement(const glm::mat4& m) {
    placement_ = m;
    return *this;
}

// The scale applies first, then the rotation, then the translation, so the position is not scaled
// or turned.
Primitives& Primitives::SetPlacement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return SetPlacement(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                        glm::scale(glm::mat4(1.0f), scale));
}

// Adds one vertex and its index, so vertices are not shared between triangles. The placement acts
// on the finished corner, which means a shape's centre argument is itself scaled and rotated by
// it. Submeshes up to the current slot are created on demand, and skipped ones stay empty.
void Primitives::Emit(const glm::vec3& local) {
    if (mesh_.submeshes.size() <= slot_) mesh_.submeshes.resize(slot_ + 1);
    mesh_.submeshes[slot_].push_back(static_cast<uint32_t>(mesh_.positions.size()));
    mesh_.positions.push_back(glm::vec3(placement_ * glm::vec4(local, 1.0f)));
    // Once a vertex has been skinned, later ones get an entry too, even with no bone set, so the
    // skin array stays parallel to the positions.
    if (bone_ >= 0 || !mesh_.skin.empty()) {
        mesh_.skin.resize(mesh_.positions.size() - 1);  // earlier unskinned vertices stay on bone 0 with no weight
        Mesh::BoneWeights w;
        if (bone_ >= 0) {
            w.bone[0] = static_cast<uint8_t>(bone_);
            w.weight[0] = 1.0f;
        }
        mesh_.skin.push_back(w);
    }
}

Primitives& Primitives::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    Emit(a);
    Emit(b);
    Emit(c);
    return *this;
}

// Splits along the a-c diagonal; the corners must run in order around the edge for both halves to
// face the same way.
Primitives& Primitives::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    AddTriangle(a, b, c);
    return AddTriangle(a, c, d);
}

Primitives& Primitives::AddBox(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    // Maps signs to corners: for size (2, 4, 6), p(1, -1, 1) lies at the centre plus (1, -2, 3).
    auto p = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    AddQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // back (-z)
    AddQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // front (+z)
    AddQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // left
    AddQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // right
    AddQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // top
    return AddQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // bottom
}

Primitives& Primitives::AddPlane(const glm::vec3& center, const glm::vec2& size) {
    const glm::vec2 h = size * 0.5f;
    return AddQuad(center + glm::vec3(-h.x, 0, -h.y), center + glm::vec3(-h.x, 0, h.y),
                   center + glm::vec3(h.x, 0, h.y), center + glm::vec3(h.x, 0, -h.y));
}

// Builds one wedge per segment: a side face and, where the radius is above zero, a triangle of
// each cap. Fewer than 3 segments are raised to 3, the least that encloses a volume.
Primitives& Primitives::AddCylinder(const glm::vec3& center, float radiusBottom, float radiusTop, float height,
                                      int segments) {
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const glm::vec3 b0 = center + d0 * radiusBottom + glm::vec3(0, y0, 0);
        const glm::vec3 b1 = center + d1 * radiusBottom + glm::vec3(0, y0, 0);
        const glm::vec3 t0 = center + d0 * radiusTop + glm::vec3(0, y1, 0);
        const glm::vec3 t1 = center + d1 * radiusTop + glm::vec3(0, y1, 0);
        // With a top radius of 0 both upper corners meet in the tip, so one triangle replaces the
        // quad and the top cap is left out.
        if (radiusTop > 0.0f) AddQuad(b0, t0, t1, b1);
        else AddTriangle(b0, t0, b1);
        if (radiusTop > 0.0f) AddTriangle(center + glm::vec3(0, y1, 0), t1, t0);
        if (radiusBottom > 0.0f) AddTriangle(center + glm::vec3(0, y0, 0), b0, b1);
    }
    return *this;
}

// Walks bands from the top pole to the bottom one, where ring 0 and ring `rings` are the poles.
// The defaults of 5 rings and 9 segments give 9 triangles in each polar band and 18 in each of the
// 3 between, 72 in all.
Primitives& Primitives::AddSphere(const glm::vec3& center, const glm::vec3& radii, int rings, int segments) {
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    auto at = [&](int ring, int seg) {
        const float theta = 3.14159265f * ring / rings;  // from the top
        const float phi = kTau * seg / segments;
        return center + radii * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At a pole two corners of the band coincide, so a quad there would contain a triangle
            // without area.
            if (r == 0) AddTriangle(a, c, d);
            else if (r == rings - 1) AddTriangle(a, b, d);
            else AddQuad(a, b, c, d);
        }
    return *this;
}

Primitives& Primitives::AddCapsule(const glm::vec3& center, float radius, float height, int segments) {
    // The straight part is what remains between the two half-spheres. A height below two radii
    // leaves 0, and the result is a sphere of the given radius.
    const float body = std::max(0.0f, height - 2.0f * radius);
    const int rings = 3;  // per half-sphere
    segments = std::max(3, segments);
    auto ringPoint = [&](int ring, int seg) {  // ring 0 = top pole .. 2*rings = bottom pole
        const bool upper = ring <= rings;
        // The equator is used twice, once at each end of the straight part. With 3 rings per half,
        // ring 3 is the upper equator and ring 4 the lower one, both at 90 degrees, and ring 7
        // reaches 180 degrees at the bottom.
        const float theta = 1.5707963f * (upper ? ring : ring - 1) / rings;
        const float phi = kTau * seg / segments;
        const float y = (upper ? body * 0.5f : -body * 0.5f) + radius * std::cos(theta);
        return center + glm::vec3(radius * std::sin(theta) * std::cos(phi), y, radius * std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r <= 2 * rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = ringPoint(r, s), b = ringPoint(r, s + 1), c = ringPoint(r + 1, s + 1),
                            d = ringPoint(r + 1, s);
            if (r == 0) AddTriangle(a, c, d);
            else if (r == 2 * rings) AddTriangle(a, b, d);
            else AddQuad(a, b, c, d);
        }
    return *this;
}

Primitives& Primitives::AddRoundedSlab(const glm::vec3& center, const glm::vec3& size, float radius,
                                         int cornerSegments) {
    const glm::vec2 half(size.x * 0.5f, size.y * 0.5f);
    // A larger radius would push the corner centres past each other; at the limit the shorter side
    // becomes a half circle.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    cornerSegments = std::max(1, cornerSegments);
    std::vector<glm::vec2> outline;  // counter-clockwise
    const glm::vec2 corners[4] = {{half.x - radius, half.y - radius}, {-half.x + radius, half.y - radius},
                                  {-half.x + radius, -half.y + radius}, {half.x - radius, -half.y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= cornerSegments; ++k) {
            // Corner c covers the quarter turn starting at c * 90 degrees. Both ends of the arc
            // are included, so the straight sides arise from joining one corner's last point to
            // the next corner's first.
            const float a = kTau * 0.25f * (c + static_cast<float>(k) / cornerSegments);
            outline.push_back(corners[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    const float z0 = -size.z * 0.5f, z1 = size.z * 0.5f;
    // With the default 3 corner segments this is 4 * 4 = 16 points, and 16 * 4 = 64 triangles.
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % n];
        AddQuad(center + glm::vec3(p, z0), center + glm::vec3(q, z0), center + glm::vec3(q, z1), center + glm::vec3(p, z1));
        // The caps are fans around the centre, which works because the outline is convex. The back
        // cap swaps p and q to face the other way.
        AddTriangle(center + glm::vec3(0, 0, z1), center + glm::vec3(p, z1), center + glm::vec3(q, z1));
        AddTriangle(center + glm::vec3(0, 0, z0), center + glm::vec3(q, z0), center + glm::vec3(p, z0));
    }
    return *this;
}

// Returns a copy, so the builder can go on adding shapes and be built again.
Mesh Primitives::Build() const {
    Mesh m = mesh_;
    if (!m.skin.empty()) m.skin.resize(m.positions.size());
    return m;
}

}  // namespace hl
