#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace hl {

class GameObject;

// The walkable floor handed to NavMesh::Bake: a soup of world-space triangles.
// A triangle (a, b, c) faces along cross(b - a, c - a), as mesh normals do; faces
// turned up and no steeper than the settings' slope are walkable, the rest only block.
class NavMeshGeometry {
public:
    // Adds triangles given by index triples into `vertices`, mapped by `toWorld`.
    void AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                      const glm::mat4& toWorld = glm::mat4(1.0f));
    // Adds every submesh of `mesh`, mapped by `toWorld`.
    void AddMesh(const Mesh& mesh, const glm::mat4& toWorld);
    // Adds the six faces of a box (`size` centred on `center`, local units) mapped by `toWorld`.
    void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::mat4& toWorld = glm::mat4(1.0f));
    // Adds a flat floor rectangle at height `center.y`, `sizeX` by `sizeZ` world units.
    void AddFloorQuad(const glm::vec3& center, float sizeX, float sizeZ);
    // Adds what the object and its active children show as solid: each MeshRenderer's mesh
    // and each BoxCollider that is not a trigger, at their world transforms.
    void AddObject(const GameObject& object);

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }  // three per triangle
    bool empty() const { return indices_.empty(); }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace hl
