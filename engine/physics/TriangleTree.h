#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/render/Mesh.h"

namespace hl {

// A mesh's triangles in a bounding-volume tree, for ray casts in the mesh's own space
// (what MeshCollider casts against). A cast through the tree gives the same triangle as
// a scan over every triangle in mesh order: the nearest hit within range, ties to the
// triangle that comes first. Rays or meshes with huge or non-finite values are scanned.
class TriangleTree {
public:
    // The nearest triangle a ray meets: its ray parameter t (in lengths of the direction) and
    // its unnormalised face normal, cross(b - a, c - a).
    struct Hit {
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
    };

    // Takes the mesh's triangles (those with an index past the positions are left out), keeping
    // the storage of the last build.
    void Build(const Mesh& mesh);
    void Clear() { Build(Mesh{}); }

    // Nearest triangle hit by o + t·d with 0 <= t <= maxDistance; false if none.
    bool Raycast(const glm::vec3& o, const glm::vec3& d, float maxDistance, Hit& hit) const;
    // The same by a scan over every triangle, no tree: the reference the tree must agree with.
    bool RaycastByScan(const glm::vec3& o, const glm::vec3& d, float maxDistance, Hit& hit) const;

    size_t triangleCount() const { return triangles_.size(); }

private:
    struct Triangle {
        glm::vec3 a, b, c;
    };
    // A leaf holds `count` triangles from `first` in order_; an inner node (count 0) the children first and right.
    struct Node {
        Bounds bounds;  // padded, so a hit found by the scan always lies inside
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t right = 0;
    };

    uint32_t Split(uint32_t begin, uint32_t end);  // the node over order_[begin, end), then its children
    bool TreeUsable(const glm::vec3& o, const glm::vec3& d) const;
    // Tests triangle `index` and keeps it when it is nearer, or as near and earlier in mesh order.
    void Consider(uint32_t index, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& best,
                  uint32_t& bestIndex) const;

    std::vector<Triangle> triangles_;  // in mesh order
    std::vector<uint32_t> order_;      // triangle indices, grouped by leaf
    std::vector<Node> nodes_;          // nodes_[0] is the root
    std::vector<glm::vec3> centres_;   // of the triangles, while building
    bool usable_ = false;              // every position finite and of moderate size
};

}  // namespace hl
