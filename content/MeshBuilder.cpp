/*
 * Builds a skinned mesh one solid at a time. The shape methods compute points on rings, meridians
 * or corners, append them through Vertex and join them with index triangles in the current slot,
 * wound counter-clockwise as seen from outside. Positions, uvs and skin weights grow in step, so a
 * vertex index is valid for all three. A shape that can be open notes the slot's index count
 * before adding triangles and passes it to MarkOpen at the end. Build then hands out a copy with
 * normals, leaving the builder ready for more.
 */
#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace {

// Expects a unit axis, since the 0.9 threshold compares its y directly. A nearly vertical axis
// takes x as helper, because a cross product with a parallel vector has no length to normalise:
// (0, 1, 0) gives (0, 0, -1).
glm::vec3 AnyPerpendicular(glm::vec3 axis) {
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, helper));
}

}  // namespace

namespace {

constexpr int kTorusSides = 5;  // around a torus's tube

}  // namespace

// Zero slots become one, so the clamp in Slot and the lookups by slot_ have a valid entry. The
// submeshes and openRanges lists must stay the same length, as both are indexed by slot_.
MeshBuilder::MeshBuilder(std::string name, size_t slots) : slots_(slots == 0 ? 1 : slots) {
    mesh_.name = std::move(name);
    mesh_.submeshes.resize(slots_);
    mesh_.openRanges.resize(slots_);
    mesh_.sidesMarked = true;
    mesh_.bindPoses = CharacterRig::BindPoses();
}

// The blend is not clamped, so t must lie in 0 to 1: 0.25 gives 0.75 to `a` and 0.25 to `b`. With
// a single bone, t is 0 and the second entry weighs nothing.
hl::Mesh::BoneWeights MeshBuilder::Weights(const Skin& skin) {
    hl::Mesh::BoneWeights w;
    w.bone = {skin.a, skin.b, 0, 0};
    w.weight = {1.0f - skin.t, skin.t, 0.0f, 0.0f};
    return w;
}

uint32_t MeshBuilder::Vertex(glm::vec3 p, const Skin& skin) {
    mesh_.positions.push_back(p);
    mesh_.uvs.emplace_back(0.0f);
    mesh_.skin.push_back(Weights(skin));
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

size_t MeshBuilder::SlotIndexCount() const { return mesh_.submeshes[slot_].size(); }

// The range is half-open and counts indices, three to a triangle, within the current slot. The
// slot must therefore not change between taking `from` and this call; a shape that added nothing
// records no range.
void MeshBuilder::MarkOpen(size_t from) {
    const auto end = static_cast<uint32_t>(SlotIndexCount());
    if (end > from) mesh_.openRanges[slot_].emplace_back(static_cast<uint32_t>(from), end);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    auto& list = mesh_.submeshes[slot_];
    list.insert(list.end(), {a, b, c});
}

// Fewer than two rings add nothing. Three rings of 10 segments with both caps take 32 vertices:
// ring 0 to 9, centre 10, rings 11 to 20 and 21 to 30, centre 31.
void MeshBuilder::Loft(const std::vector<Ring>& rings, bool capFirst, bool capLast, int segments) {
    if (rings.size() < 2) return;
    // Wind the sides outward whichever way the rings run.
    const bool upward = rings.back().center.y >= rings.front().center.y;
    const size_t from = SlotIndexCount();
    uint32_t prev = 0;  // the first vertex of the ring before (a cap's centre may follow it)
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        std::vector<uint32_t> row;
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            row.push_back(Vertex(ring.center + glm::vec3(std::sin(a) * ring.rx, 0.0f, std::cos(a) * ring.rz), ring.skin));
        }
        if (r > 0) {
            for (int s = 0; s < segments; ++s) {
                const uint32_t n = static_cast<uint32_t>((s + 1) % segments);
                const uint32_t a0 = prev + static_cast<uint32_t>(s), a1 = prev + n;
                const uint32_t b0 = row.front() + static_cast<uint32_t>(s), b1 = row.front() + n;
                if (upward)
                    Quad(a0, a1, b1, b0);
                else
                    Quad(a0, b0, b1, a1);
            }
        }
        // Saved before the cap adds its centre, which would otherwise shift the start of this ring
        // for the next one.
        prev = row.front();
        if ((r == 0 && capFirst) || (r + 1 == rings.size() && capLast)) {
            const uint32_t centre = Vertex(ring.center, ring.skin);
            // The first cap faces down on a rising loft and up on a falling one; the last cap does
            // the opposite.
            const bool facesDown = (r == 0) == upward;
            for (int s = 0; s < segments; ++s) {
                const uint32_t a = row[static_cast<size_t>(s)], b = row[static_cast<size_t>((s + 1) % segments)];
                if (facesDown)
                    Triangle(centre, b, a);
                else
                    Triangle(centre, a, b);
            }
        }
    }
    // One missing cap opens the whole loft, its other cap included, because the inside shows
    // through the hole.
    if (!capFirst || !capLast) MarkOpen(from);
}

// The arc's ends are not joined, so each ring needs one vertex more than it has segments: 10
// segments take 11. The outward winding relies on toDegrees being greater than fromDegrees; the
// back half, for example, is 90 to 270.
void MeshBuilder::Curtain(const std::vector<Ring>& rings, float fromDegrees, float toDegrees, int segments) {
    if (rings.size() < 2 || segments < 1) return;
    const bool upward = rings.back().center.y >= rings.front().center.y;
    const uint32_t perRing = static_cast<uint32_t>(segments + 1);
    const size_t from = SlotIndexCount();
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        const uint32_t row = static_cast<uint32_t>(mesh_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::radians(glm::mix(fromDegrees, toDegrees, static_cast<float>(s) / static_cast<float>(segments)));
            Vertex(ring.center + glm::vec3(std::sin(a) * ring.rx, 0.0f, std::cos(a) * ring.rz), ring.skin);
        }
        if (r == 0) continue;
        // No cap centres lie between the rings here, so the previous ring starts exactly perRing
        // vertices earlier.
        const uint32_t prev = row - perRing;
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            if (upward)
                Quad(prev + s, prev + s + 1, row + s + 1, row + s);
            else
                Quad(prev + s, row + s, row + s + 1, prev + s + 1);
        }
    }
    MarkOpen(from);
}

// The two points must differ, or the axis cannot be normalised. Both ends are capped, so nothing
// is marked open.
void MeshBuilder::Limb(glm::vec3 from, glm::vec3 to, float rFrom, float rTo, Skin skinFrom, Skin skinTo, int segments) {
    const glm::vec3 axis = glm::normalize(to - from);
    // u, v and the axis form a right-handed frame that turns with the limb, so one winding faces
    // outward whichever way it points.
    const glm::vec3 u = AnyPerpendicular(axis), v = glm::cross(axis, u);
    const glm::vec3 ends[2] = {from, to};
    const float radii[2] = {rFrom, rTo};
    const Skin skins[2] = {skinFrom, skinTo};
    uint32_t base[2] = {0, 0};
    for (int e = 0; e < 2; ++e) {
        base[e] = static_cast<uint32_t>(mesh_.positions.size());
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            Vertex(ends[e] + radii[e] * (std::cos(a) * u + std::sin(a) * v), skins[e]);
        }
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t n = static_cast<uint32_t>((s + 1) % segments), k = static_cast<uint32_t>(s);
        Quad(base[0] + k, base[0] + n, base[1] + n, base[1] + k);
    }
    for (int e = 0; e < 2; ++e) {
        const uint32_t centre = Vertex(ends[e], skins[e]);
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base[e] + static_cast<uint32_t>(s), b = base[e] + static_cast<uint32_t>((s + 1) % segments);
            if (e == 0)
                Triangle(centre, b, a);
            else
                Triangle(centre, a, b);
        }
    }
}

void MeshBuilder::Ellipsoid(glm::vec3 center, glm::vec3 radii, Skin skin, float fromLatitude, float toLatitude,
                            int segments, int bands) {
    Shell(center, radii, skin, [&](float) { return fromLatitude; }, segments, bands, toLatitude);
}

void MeshBuilder::Shell(glm::vec3 center, glm::vec3 radii, Skin skin, const std::function<float(float)>& lowest,
                        int segments, int bands) {
    Shell(center, radii, skin, lowest, segments, bands, 90.0f);
}

// Latitudes are taken on a unit sphere and scaled by the radii afterwards. Each meridian spreads
// its bands evenly from its own lowest latitude: from -30 to 90 in 6 bands, the rows are 20
// degrees apart.
void MeshBuilder::Shell(glm::vec3 center, glm::vec3 radii, Skin skin, const std::function<float(float)>& lowest,
                        int segments, int bands, float toLatitude) {
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    const size_t firstIndex = SlotIndexCount();
    bool closed = toLatitude >= 90.0f;  // a whole ellipsoid: both poles drawn to a point
    for (int b = 0; b <= bands; ++b)
        for (int s = 0; s < segments; ++s) {
            const float lon = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // Longitude runs from 0 up to but not including 360, so the -x side arrives as 180 to
            // 360, not as negative angles. `lowest` is asked again for every band and must answer
            // the same each time.
            const float from = lowest(glm::degrees(lon));
            // A single meridian ending above the bottom pole is enough to make the surface open.
            closed = closed && from <= -90.0f;
            const float lat = glm::radians(from + (toLatitude - from) * static_cast<float>(b) / static_cast<float>(bands));
            const glm::vec3 unit(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            Vertex(center + unit * radii, skin);
        }
    for (int b = 0; b < bands; ++b)
        for (int s = 0; s < segments; ++s) {
            const uint32_t n = static_cast<uint32_t>((s + 1) % segments), k = static_cast<uint32_t>(s);
            const uint32_t row = base + static_cast<uint32_t>(b * segments), up = row + static_cast<uint32_t>(segments);
            Quad(row + k, row + n, up + n, up + k);
        }
    if (!closed) MarkOpen(firstIndex);
}

void MeshBuilder::Box(glm::vec3 center, glm::vec3 h, Skin skin, float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    const auto corner = [&](float x, float y, float z) {
        const glm::vec3 local(x * h.x, y * h.y, z * h.z);
        // A positive yaw turns +z toward +x, the same sense as the ring angles.
        const glm::vec3 turned(local.x * std::cos(yaw) + local.z * std::sin(yaw), local.y,
                               -local.x * std::sin(yaw) + local.z * std::cos(yaw));
        return Vertex(center + turned, skin);
    };
    // Separate corners per face keep the edges crisp when normals are smoothed.
    const float faces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}};
    // The faces go +x, -x, +y, -y, +z, -z, adding 24 vertices in all.
    for (const auto& f : faces) {
        uint32_t v[4];
        for (int i = 0; i < 4; ++i) v[i] = corner(f[i][0], f[i][1], f[i][2]);
        Quad(v[0], v[1], v[2], v[3]);
    }
}

// For axis 0, majorX runs along y and majorZ along z; for axis 2 they run along x and y. The grid
// wraps both ways, leaving no seam or opening.
void MeshBuilder::Torus(glm::vec3 center, float majorX, float majorZ, float minor, int axis, Skin skin, int segments) {
    const int sides = kTorusSides;
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int s = 0; s < segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        for (int k = 0; k < sides; ++k) {
            const float b = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
            // Scaling both radii by one factor keeps the tube's thickness exact only along the
            // smaller one. With radii 0.2 and 0.1 and minor 0.02 the factor peaks at 1.2, so the
            // tube reaches out 0.04 on the long side and 0.02 on the short. The floor of 0.001
            // prevents division by zero.
            const float radial = 1.0f + minor * std::cos(b) / std::max(0.001f, std::min(majorX, majorZ));
            const float c1 = std::sin(a) * majorX * radial, c2 = std::cos(a) * majorZ * radial, up = minor * std::sin(b);
            glm::vec3 p;
            if (axis == 0)
                p = {up, c1, c2};
            else if (axis == 1)
                p = {c1, up, c2};
            else
                p = {c1, c2, up};
            Vertex(center + p, skin);
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            const uint32_t s0 = base + static_cast<uint32_t>(s * sides), s1 = base + static_cast<uint32_t>(((s + 1) % segments) * sides);
            const uint32_t k0 = static_cast<uint32_t>(k), k1 = static_cast<uint32_t>((k + 1) % sides);
            // Axes 0 and 2 swap two coordinates, which mirrors the winding.
            if (axis == 1)
                Quad(s0 + k0, s1 + k0, s1 + k1, s0 + k1);
            else
                Quad(s0 + k0, s0 + k1, s1 + k1, s1 + k0);
        }
}

// Take `first` from VertexCount before adding the solid; everything added since, in whichever
// slot, loses its earlier weights.
void MeshBuilder::Reskin(size_t first, const SkinAt& skin) {
    for (size_t v = first; v < mesh_.positions.size(); ++v) mesh_.skin[v] = skin(mesh_.positions[v]);
}

// Normals are computed on the copy, so solids added later are included in the next Build.
hl::Mesh MeshBuilder::Build() const {
    hl::Mesh out = mesh_;
    out.RecalculateNormals();
    return out;
}
