#include "engine/render/MeshSimplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/render/GpuMesh.h"

namespace hl {
namespace {

const std::vector<float> kErrors{0.002f, 0.01f, 0.05f, 0.2f};

Mesh::BoneWeights Bone(uint8_t b) {
    Mesh::BoneWeights w;
    w.bone = {b, 0, 0, 0};
    w.weight = {1.0f, 0.0f, 0.0f, 0.0f};
    return w;
}

// A grid of `columns` x `rows` quads over `at(u, v)` (u, v in 0..1), into submesh `slot`; the
// rows wrap round to the first when `wrap`. Wound clockwise seen from where cross(du, dv) points.
void AddGrid(Mesh& m, size_t slot, int columns, int rows, bool wrap, const std::function<glm::vec3(float, float)>& at,
             const std::function<Mesh::BoneWeights(glm::vec3)>& skin = [](glm::vec3) { return Bone(0); }) {
    if (m.submeshes.size() <= slot) m.submeshes.resize(slot + 1);
    const auto base = static_cast<uint32_t>(m.positions.size());
    const int across = wrap ? columns : columns + 1;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < across; ++c) {
            const glm::vec3 p = at(static_cast<float>(c) / static_cast<float>(columns), static_cast<float>(r) / static_cast<float>(rows));
            m.positions.push_back(p);
            m.skin.push_back(skin(p));
        }
    const auto index = [&](int c, int r) { return base + static_cast<uint32_t>(r * across + c % across); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = index(c, r), b = index(c + 1, r), d = index(c, r + 1), e = index(c + 1, r + 1);
            m.submeshes[slot].insert(m.submeshes[slot].end(), {a, b, e, a, e, d});
        }
}

glm::vec3 OnSphere(float u, float v, float radius) {
    const float lon = glm::two_pi<float>() * u, lat = glm::pi<float>() * (v - 0.5f);
    return radius * glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
}

// A closed sphere of radius 1 (its poles a ring of corners each at one place, as builders make them).
Mesh Sphere() {
    Mesh m;
    AddGrid(m, 0, 16, 10, true, [](float u, float v) { return OnSphere(u, v, 1.0f); });
    m.sidesMarked = true;
    m.openRanges.resize(1);
    m.RecalculateNormals();
    return m;
}

// A gently curved open sheet (submesh 0, all open) and a sphere in submesh 1.
Mesh SheetAndSphere() {
    Mesh m;
    AddGrid(m, 0, 10, 10, false, [](float u, float v) { return glm::vec3(u * 2.0f, 0.1f * std::sin(u * 3.0f), v * 2.0f); });
    m.openRanges.resize(2);
    m.openRanges[0].emplace_back(0u, static_cast<uint32_t>(m.submeshes[0].size()));
    AddGrid(m, 1, 16, 10, true, [](float u, float v) { return glm::vec3(4, 0, 0) + OnSphere(u, v, 0.5f); });
    m.sidesMarked = true;
    m.RecalculateNormals();
    return m;
}

// Two flat halves of one square in two submeshes sharing the vertices of their seam at x = 1.
Mesh TwoSlotsOnASeam() {
    Mesh m;
    AddGrid(m, 0, 8, 8, false, [](float u, float v) { return glm::vec3(u * 2.0f, 0.0f, v * 2.0f); });
    m.submeshes.resize(2);
    std::vector<uint32_t>& left = m.submeshes[0];
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < left.size(); i += 3) {
        const float x = (m.positions[left[i]].x + m.positions[left[i + 1]].x + m.positions[left[i + 2]].x) / 3.0f;
        auto& into = x < 1.0f ? kept : m.submeshes[1];
        into.insert(into.end(), left.begin() + static_cast<long>(i), left.begin() + static_cast<long>(i) + 3);
    }
    left = kept;
    m.RecalculateNormals();
    return m;
}

glm::vec3 Closest(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// How far `p` lies from the triangles of submesh `slot` of `m`.
float DistanceTo(const Mesh& m, size_t slot, const glm::vec3& p) {
    float best = std::numeric_limits<float>::infinity();
    const auto& list = m.submeshes[slot];
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        best = std::min(best, glm::length(p - Closest(p, m.positions[list[i]], m.positions[list[i + 1]], m.positions[list[i + 2]])));
    return best;
}

// The points of a mesh's triangles to measure by: corners and centres.
std::vector<glm::vec3> Samples(const Mesh& m, size_t slot) {
    std::vector<glm::vec3> out;
    const auto& list = m.submeshes[slot];
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        const glm::vec3 &a = m.positions[list[i]], &b = m.positions[list[i + 1]], &c = m.positions[list[i + 2]];
        out.insert(out.end(), {a, (a + b + c) / 3.0f, (a + b) * 0.5f});
    }
    return out;
}

bool HasVertexAt(const Mesh& m, const glm::vec3& p) {
    return std::any_of(m.positions.begin(), m.positions.end(), [&](const glm::vec3& q) { return glm::length(q - p) < 1e-6f; });
}

struct Fixture {
    const char* name;
    Mesh (*make)();
};

// Every level: fewer triangles as the error grows, every slot kept, valid indices, weights summing
// to 1 with every vertex's data as it was, each surface within its error of the other both ways,
// and what was closed still closed and wound outward.
TEST(MeshSimplifierTest, EachLevelKeepsItsSlotsAndStaysWithinItsError) {
    for (const Fixture f : {Fixture{"sphere", Sphere}, Fixture{"sheet and sphere", SheetAndSphere},
                            Fixture{"two slots on a seam", TwoSlotsOnASeam}}) {
        SCOPED_TRACE(f.name);
        const Mesh mesh = f.make();
        const std::vector<Mesh> levels = MeshSimplifier::Levels(mesh, kErrors);
        ASSERT_EQ(levels.size(), kErrors.size());
        size_t last = mesh.triangleCount();
        for (size_t l = 0; l < levels.size(); ++l) {
            SCOPED_TRACE(testing::Message() << "error " << kErrors[l]);
            const Mesh& level = levels[l];
            EXPECT_LE(level.triangleCount(), last);
            last = level.triangleCount();
            ASSERT_EQ(level.submeshes.size(), mesh.submeshes.size());
            ASSERT_EQ(level.skin.size(), level.vertexCount());
            ASSERT_EQ(level.normals.size(), level.vertexCount());
            for (size_t s = 0; s < level.submeshes.size(); ++s) {
                EXPECT_FALSE(level.submeshes[s].empty()) << "slot " << s;
                for (uint32_t i : level.submeshes[s]) ASSERT_LT(i, level.vertexCount());
                // The mesh's surface lies within the error of the level's, and the level's of the mesh's.
                for (const glm::vec3& p : Samples(mesh, s)) ASSERT_LE(DistanceTo(level, s, p), kErrors[l] + 1e-5f);
                for (const glm::vec3& p : Samples(level, s)) ASSERT_LE(DistanceTo(mesh, s, p), kErrors[l] + 1e-5f);
            }
            for (size_t v = 0; v < level.vertexCount(); ++v) {
                const auto& w = level.skin[v].weight;
                EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f);
                EXPECT_TRUE(HasVertexAt(mesh, level.positions[v]));
            }
            EXPECT_EQ(level.sidesMarked, mesh.sidesMarked);
            if (!mesh.sidesMarked) continue;
            Mesh closed = level;
            for (size_t s = 0; s < closed.submeshes.size(); ++s) {
                closed.submeshes[s].clear();
                for (uint32_t i = 0; i + 2 < level.submeshes[s].size(); i += 3)
                    if (!level.IsOpen(s, i))
                        closed.submeshes[s].insert(closed.submeshes[s].end(), level.submeshes[s].begin() + i,
                                                   level.submeshes[s].begin() + i + 3);
            }
            EXPECT_TRUE(IsClosedOutward(closed));
        }
        EXPECT_LT(levels.back().triangleCount(), mesh.triangleCount() / 2);
    }
}

// The open sheet stays open (its corners kept, its triangles still in the open range); the
// vertices two slots share stay where they are.
TEST(MeshSimplifierTest, OpenEdgesAndSharedVerticesStay) {
    const Mesh sheet = SheetAndSphere();
    for (const Mesh& level : MeshSimplifier::Levels(sheet, kErrors)) {
        ASSERT_EQ(level.openRanges.size(), 2u);
        ASSERT_EQ(level.openRanges[0].size(), 1u);
        EXPECT_EQ(level.openRanges[0][0], std::make_pair(0u, static_cast<uint32_t>(level.submeshes[0].size())));
        EXPECT_TRUE(level.openRanges[1].empty());
        for (const glm::vec3 corner : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 2), glm::vec3(2, 0.1f * std::sin(3.0f), 0)})
            EXPECT_TRUE(HasVertexAt(level, corner)) << corner.x << " " << corner.z;
    }
    const Mesh seam = TwoSlotsOnASeam();
    for (const Mesh& level : MeshSimplifier::Levels(seam, kErrors))
        for (int k = 0; k <= 8; ++k) EXPECT_TRUE(HasVertexAt(level, glm::vec3(1.0f, 0.0f, 0.25f * k))) << k;
}

// The weight of bone 1 a flat sheet of y = 0 blends at (x, z), from the triangle that holds it.
float BoneOneAt(const Mesh& m, float x, float z) {
    const auto& list = m.submeshes[0];
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        const glm::vec3 &a = m.positions[list[i]], &b = m.positions[list[i + 1]], &c = m.positions[list[i + 2]];
        const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        const float v = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
        const float w = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
        if (v < -1e-5f || w < -1e-5f || v + w > 1.0f + 1e-5f) continue;
        const auto one = [&](uint32_t k) { return m.skin[k].bone[0] == 1 ? m.skin[k].weight[0] : 0.0f; };
        return one(list[i]) * (1.0f - v - w) + one(list[i + 1]) * v + one(list[i + 2]) * w;
    }
    return -1.0f;  // not covered
}

// A flat sheet collapses to a few triangles; weighted to two bones it keeps where the weights
// change (and so what a pose does to it) within the error over the span a pose moves them apart.
TEST(MeshSimplifierTest, BoneWeightsHoldCollapsesBackByTheirSpan) {
    Mesh m;
    AddGrid(m, 0, 8, 8, false, [](float u, float v) { return glm::vec3(u, 0, v); },
            [](glm::vec3 p) { return Bone(p.x < 0.5f ? 0 : 1); });
    constexpr float kError = 0.01f, kSpan = 1.0f;
    const size_t loose = MeshSimplifier::Levels(m, {kError}, 0.0f)[0].triangleCount();
    const Mesh held = MeshSimplifier::Levels(m, {kError}, kSpan)[0];
    EXPECT_LE(loose, 4u);
    EXPECT_GT(held.triangleCount(), loose);
    for (const glm::vec3& p : m.positions)
        EXPECT_NEAR(BoneOneAt(held, p.x, p.z), p.x < 0.5f ? 0.0f : 1.0f, kError / kSpan) << p.x << " " << p.z;
}

// Blend shapes and bind poses come along: each kept vertex keeps its own delta.
TEST(MeshSimplifierTest, BlendShapeDeltasFollowTheirVertices) {
    Mesh m = Sphere();
    m.bindPoses = {glm::mat4(2.0f)};
    Mesh::BlendShape shape{"lift", {}};
    for (const glm::vec3& p : m.positions) shape.positionDeltas.push_back(glm::vec3(0, p.y > 0.5f ? 0.1f : 0.0f, 0));
    m.blendShapes.push_back(shape);
    for (const Mesh& level : MeshSimplifier::Levels(m, kErrors)) {
        EXPECT_EQ(level.bindPoses, m.bindPoses);
        ASSERT_EQ(level.blendShapes.size(), 1u);
        EXPECT_EQ(level.blendShapes[0].name, "lift");
        ASSERT_EQ(level.blendShapes[0].positionDeltas.size(), level.vertexCount());
        for (size_t v = 0; v < level.vertexCount(); ++v)
            EXPECT_EQ(level.blendShapes[0].positionDeltas[v].y, level.positions[v].y > 0.5f ? 0.1f : 0.0f);
    }
}

// Broken input gives well-formed levels: nothing, stray and repeated indices, a triangle of no
// area, a lone triangle (which must not vanish), a point not a number.
TEST(MeshSimplifierTest, BrokenInputGivesWellFormedLevels) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> positions;
        std::vector<uint32_t> indices;
        size_t triangles;  // left at every level
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{"empty", {}, {}, 0}, Case{"stray index", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}, 0},
                          Case{"repeated index", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 1}, 0},
                          Case{"no area", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}, 1},
                          Case{"lone triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}, 1},
                          Case{"not a number", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 2, 1, 1, 2, 3}, 2}}) {
        SCOPED_TRACE(c.what);
        Mesh m;
        m.positions = c.positions;
        m.submeshes = {c.indices};
        for (const Mesh& level : MeshSimplifier::Levels(m, kErrors)) {
            EXPECT_EQ(level.triangleCount(), c.triangles);
            for (uint32_t i : level.submeshes[0]) EXPECT_LT(i, level.vertexCount());
        }
    }
}

}  // namespace
}  // namespace hl
