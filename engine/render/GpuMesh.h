#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace hl {

// A mesh as the GPU draws it: one vertex buffer (position, normal and, for skinned
// meshes, four bone weights and indices), one index buffer holding every submesh
// (a marked mesh's open surfaces twice, once wound each way, so no face needs its back),
// and a vertex array that also reads the renderer's per-instance buffer. Filled
// once and kept; refilling with the same sizes rewrites the buffers in place.
// Needs the GL context it was made in, current, for every call and its destruction.
struct GpuMesh {
    // Vertex attribute locations shared with the mesh shader.
    static constexpr uint32_t kPosition = 0, kNormal = 1, kWeights = 2, kBones = 3;
    static constexpr uint32_t kInstanceModel = 4;   // four columns: 4..7
    static constexpr uint32_t kInstanceNormal = 8;  // three columns: 8..10
    static constexpr uint32_t kInstanceColor = 11;

    // What a draw of one submesh reads per instance (the instance buffer's element).
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        glm::vec4 color;
    };

    // How the vertices are laid out for the shader.
    enum class Kind {
        Flat,     // no normals in the mesh: each face gets its own corners and its normal, turned to the eye
        Smooth,   // the mesh's normals as they are
        Skinned,  // smooth normals of the rest shape, and the bone weights the vertex shader poses with
    };

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Uploads `mesh` as `kind`, its vertex array reading instances from `instanceBuffer`.
    void Fill(const Mesh& mesh, Kind kind, uint32_t instanceBuffer);
    // Points the instance attributes at element `first` of the bound instance buffer.
    void BindInstances(size_t first) const;

    Kind kind = Kind::Flat;
    uint32_t vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};             // of the positions uploaded (rest shape when skinned)
    // Skinned: per bone, the box of the rest positions it moves (lo > hi where it moves none),
    // so a pose's bounds are the boxes carried by their bones' matrices.
    std::vector<std::pair<glm::vec3, glm::vec3>> boneBounds;
    uint32_t skinWeights = 0;             // skinned: the most bone weights a vertex has (0 to 4)
    bool closed = false;                  // back faces may be skipped: the mesh is marked or IsClosedOutward
    std::vector<float> blendWeights;      // the blend-shape weights a renderer's own copy was shaped with
    std::weak_ptr<const Mesh> source;     // the mesh this was filled from
    int64_t lastUsed = 0;                 // the renderer's frame count when last drawn
};

// Whether `mesh` is closed (every edge walked once each way by its triangles, up to
// 1e-4 units) and wound clockwise seen from outside: from outside, its back faces never show.
bool IsClosedOutward(const Mesh& mesh);

// The bounds of the box [lo, hi] carried by each of `matrices` (one per bone of
// `boneBounds`; boxes of bones past the end, and empty boxes, are skipped).
std::pair<glm::vec3, glm::vec3> PosedBounds(const std::vector<std::pair<glm::vec3, glm::vec3>>& boneBounds,
                                           const std::vector<glm::mat4>& matrices);

}  // namespace hl
