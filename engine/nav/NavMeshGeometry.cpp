/*
 * Collects world-space triangles from meshes, boxes and floor rectangles into one shared vertex
 * list and one index list. Each source is reduced to local corners plus index triples and ends in
 * AddTriangles, which maps the vertices to the world and shifts the indices. Calls add to what is
 * already there, so one instance can gather many objects.
 */
#include "engine/nav/NavMeshGeometry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"

namespace hl {
namespace {

// The corners of a unit cube and its faces, wound counter-clockwise seen from outside.
const glm::vec3 kCubeCorners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                   {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                   {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
// The order of each triple decides which way its face points: 0, 2, 1 gives cross((1,1,0),
// (1,0,0)) = (0,0,-1), outward at the back face.
const std::vector<uint32_t> kCubeTriangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                              3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

}  // namespace

void NavMeshGeometry::AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                                   const glm::mat4& toWorld) {
    // Taken before the loop grows the list. After a four-corner floor, a box's triple 0, 2, 1 is
    // stored as 4, 6, 5.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (const glm::vec3& v : vertices) vertices_.emplace_back(toWorld * glm::vec4(v, 1.0f));
    // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty list from wrapping;
    // one or two leftover indices are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Checked before the shift, since a bad index plus base could land on another source's
        // vertex.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
            continue;
        indices_.insert(indices_.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
    }
}

void NavMeshGeometry::AddMesh(const Mesh& mesh, const glm::mat4& toWorld) {
    // Each submesh appends the full position list again with its own base, so vertices repeat but
    // indices stay right.
    for (const auto& sub : mesh.submeshes) AddTriangles(mesh.positions, sub, toWorld);
}

void NavMeshGeometry::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::mat4& toWorld) {
    std::vector<glm::vec3> corners;
    for (const glm::vec3& c : kCubeCorners) corners.push_back(center + c * size);
    AddTriangles(corners, kCubeTriangles, toWorld);
}

void NavMeshGeometry::AddFloorQuad(const glm::vec3& center, float sizeX, float sizeZ) {
    const float hx = sizeX * 0.5f;
    const float hz = sizeZ * 0.5f;
    // With this corner order the triples below face up: a 2 by 2 floor gives cross((2,0,2),
    // (2,0,0)) = (0,4,0).
    const std::vector<glm::vec3> corners = {center + glm::vec3(-hx, 0, -hz), center + glm::vec3(hx, 0, -hz),
                                            center + glm::vec3(hx, 0, hz), center + glm::vec3(-hx, 0, hz)};
    AddTriangles(corners, {0, 2, 1, 0, 3, 2});
}

void NavMeshGeometry::AddObject(const GameObject& object) {
    for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>())
        if (r->mesh) AddMesh(*r->mesh, r->transform().localToWorldMatrix());
    for (const BoxCollider* b : object.GetComponentsInChildren<BoxCollider>())
        if (!b->isTrigger && b->enabled()) AddBox(b->center, b->size, b->transform().localToWorldMatrix());
}

}  // namespace hl
