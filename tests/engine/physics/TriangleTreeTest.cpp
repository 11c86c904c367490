// The triangle tree must give exactly the triangle a scan over every triangle gives: the
// same distance and face, ties to the earlier triangle, for rays of every sort, including
// ones that graze the tree's boxes, run along faces or pass through corners.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/TriangleTree.h"
#include "engine/render/Primitives.h"

namespace hl {
namespace {

struct CastRay {
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
};

// Boxes sharing faces, a sphere cut by one of them, a twice-drawn triangle (an exact tie)
// and one with an index past the positions (left out by both).
Mesh Fixture() {
    Primitives p;
    p.AddBox({0, 0, 0}, {2, 2, 2}).AddBox({2, 0, 0}, {2, 2, 2}).AddSphere({1, 1.2f, 0.5f}, {0.8f, 0.6f, 0.9f}, 6, 11);
    p.Slot(1).AddTriangle({-3, -1, 4}, {3, -1, 4}, {0, 2, 4}).AddTriangle({-3, -1, 4}, {3, -1, 4}, {0, 2, 4});
    p.SetPlacement({0, 0, -2}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))), {1, 0.5f, 2});
    p.AddCylinder({0, 0, 0}, 0.5f, 0.2f, 1.5f, 7);
    Mesh mesh = p.Build();
    mesh.submeshes[1].insert(mesh.submeshes[1].end(), {0, 1, static_cast<uint32_t>(mesh.positions.size())});
    return mesh;
}

std::vector<CastRay> Rays(const Mesh& mesh) {
    std::vector<CastRay> rays;
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto [lo, hi] = mesh.Bounds();
    const auto inside = [&] {
        const glm::vec3 s(unit(rng), unit(rng), unit(rng));
        return (lo + hi) * 0.5f + (hi - lo) * 0.5f * s;
    };
    for (int i = 0; i < 1500; ++i) {  // from outside towards a point of the bounds, and from inside
        const glm::vec3 from = i % 3 == 0 ? inside() : inside() * 4.0f;
        rays.push_back({from, glm::normalize(inside() - from), i % 5 == 0 ? 3.0f : 1000.0f});
    }
    for (size_t v = 0; v < mesh.positions.size(); v += 3) {  // through corners, and along axes through them
        const glm::vec3 p = mesh.positions[v];
        rays.push_back({p + glm::vec3(0.3f, 5, 0.1f), glm::normalize(p - (p + glm::vec3(0.3f, 5, 0.1f))), 1000.0f});
        rays.push_back({p - glm::vec3(0, 0, 10), {0, 0, 1}, 1000.0f});
        rays.push_back({p - glm::vec3(10, 0, 0), {1, 0, 0}, 1000.0f});
    }
    for (int k = 0; k < 3; ++k) {  // tangent to the bounds' faces, and in the boxes' shared face planes
        for (float at : {lo[k], hi[k], 1.0f, -1.0f}) {
            glm::vec3 o = (lo + hi) * 0.5f;
            o[k] = at;
            glm::vec3 d(0.0f);
            d[(k + 1) % 3] = 1.0f;
            rays.push_back({o - d * 20.0f, d, 1000.0f});
            rays.push_back({o - d * 20.0f, glm::normalize(d + glm::vec3(0.01f)), 1000.0f});
        }
    }
    rays.push_back({{0, 0, -10}, {0, 0, 1}, 0.0f});    // no range at all
    rays.push_back({{0, 0, -10}, {0, 0, 1}, 9.0f});    // ends right at the first box's face
    rays.push_back({{0, 0.5f, 20}, {0, 0, -1}, 100.0f});  // hits the doubled triangle: ties go to the first
    return rays;
}

TEST(TriangleTreeTest, GivesTheScansNearestTriangleForEveryRay) {
    const Mesh mesh = Fixture();
    TriangleTree tree;
    tree.Build(mesh);
    EXPECT_EQ(tree.triangleCount(), mesh.triangleCount() - 1) << "the triangle with a bad index is left out";
    int hits = 0;
    for (const CastRay& r : Rays(mesh)) {
        TriangleTree::Hit byTree, byScan;
        const bool scanned = tree.RaycastByScan(r.origin, r.direction, r.maxDistance, byScan);
        ASSERT_EQ(tree.Raycast(r.origin, r.direction, r.maxDistance, byTree), scanned)
            << "ray from " << r.origin.x << "," << r.origin.y << "," << r.origin.z;
        if (!scanned) continue;
        ++hits;
        EXPECT_EQ(byTree.distance, byScan.distance);
        EXPECT_EQ(byTree.normal, byScan.normal);
    }
    EXPECT_GT(hits, 500) << "the table should hit the mesh often";
}

TEST(TriangleTreeTest, HugeOrBrokenRaysAndMeshesAreScannedAndAgree) {
    const Mesh mesh = Fixture();
    TriangleTree tree;
    tree.Build(mesh);
    const float inf = std::numeric_limits<float>::infinity();
    for (const CastRay& r : std::vector<CastRay>{{{0, 0, -1e9f}, {0, 0, 1}, inf},
                                                 {{inf, 0, 0}, {-1, 0, 0}, 1000.0f},
                                                 {{0, 0, -10}, {0, 0, 1e-20f}, inf}}) {
        TriangleTree::Hit byTree, byScan;
        const bool scanned = tree.RaycastByScan(r.origin, r.direction, r.maxDistance, byScan);
        ASSERT_EQ(tree.Raycast(r.origin, r.direction, r.maxDistance, byTree), scanned);
        if (scanned) {
            EXPECT_EQ(std::bit_cast<uint32_t>(byTree.distance), std::bit_cast<uint32_t>(byScan.distance))
                << "the same bits, a NaN distance included";
        }
    }
    Mesh far = mesh;
    far.positions[0] = {1e30f, 0, 0};
    tree.Build(far);
    TriangleTree::Hit byTree, byScan;
    const glm::vec3 o(0.5f, 0.5f, -10), d(0, 0, 1);
    ASSERT_EQ(tree.Raycast(o, d, inf, byTree), tree.RaycastByScan(o, d, inf, byScan));
    EXPECT_EQ(byTree.distance, byScan.distance);
    tree.Clear();
    EXPECT_FALSE(tree.Raycast(o, d, inf, byTree));
}

}  // namespace
}  // namespace hl
