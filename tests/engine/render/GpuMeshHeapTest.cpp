#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/HeapCounter.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl {
namespace {

constexpr uint32_t kTriangles = 20000;

// A strip of `kTriangles` triangles, with normals when `smooth`.
Mesh Strip(bool smooth) {
    Mesh mesh;
    std::vector<uint32_t> indices;
    for (uint32_t t = 0; t < kTriangles; ++t) {
        const auto x = static_cast<float>(t);
        for (const glm::vec3& p : {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x, 1, 0)}) {
            indices.push_back(static_cast<uint32_t>(mesh.positions.size()));
            mesh.positions.push_back(p);
        }
    }
    if (smooth) mesh.normals.assign(mesh.positions.size(), glm::vec3(0, 0, 1));
    mesh.submeshes.push_back(std::move(indices));
    return mesh;
}

// An uploaded mesh keeps no copy of the vertices it sent: after a first upload of its size
// has been laid out, another costs the game's heap a small part of the vertex data.
// Sanitizer builds count nothing.
class GpuMeshHeapTest : public test::OffscreenTest, public ::testing::WithParamInterface<GpuMesh::Kind> {};

TEST_P(GpuMeshHeapTest, AnUploadedMeshKeepsNoCopyOfItsVertices) {
    if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
    const Mesh mesh = Strip(GetParam() == GpuMesh::Kind::Smooth);
    const int64_t vertexBytes = static_cast<int64_t>(mesh.positions.size() * sizeof(glm::vec3) * 2);
    GpuMesh first;
    first.Fill(mesh, GetParam(), 0);
    const int64_t before = HeapCounter::ownLiveBytes();
    auto second = std::make_unique<GpuMesh>();
    second->Fill(mesh, GetParam(), 0);
    EXPECT_LT(HeapCounter::ownLiveBytes() - before, vertexBytes / 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GpuMeshHeapTest, ::testing::Values(GpuMesh::Kind::Flat, GpuMesh::Kind::Smooth),
                         [](const auto& info) { return info.param == GpuMesh::Kind::Flat ? "Flat" : "Smooth"; });

}  // namespace
}  // namespace hl
