#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleTree.h"
#include "engine/render/Mesh.h"

namespace hl {

// A triangle-mesh shape in its object's local space, hit by ray casts (it takes no
// part in trigger contacts). Give it a new mesh at any time: a garment's touch
// shape is its skinned mesh baked in the current pose, e.g.
//   Mesh baked; renderer.BakeMesh(baked);
//   collider.SetSharedMesh(nullptr);
//   collider.SetSharedMesh(std::make_shared<Mesh>(std::move(baked)));
// The renderer and the collider must sit on the same object, since BakeMesh gives
// the mesh in the renderer's local space. Every submesh's triangles count.
class MeshCollider : public Collider {
public:
    const MeshPtr& sharedMesh() const { return mesh_; }
    // Replaces the shape (null clears it: nothing is hit). Later changes to the mesh object are not seen.
    void SetSharedMesh(MeshPtr mesh);

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    // World to local as the object stands, kept while its transform's version holds (0: never).
    const glm::mat4* ToLocal() const;

    MeshPtr mesh_;
    Bounds localBounds_;  // of the mesh's positions, for a quick miss test
    mutable glm::mat4 toLocal_{1.0f};
    mutable bool flat_ = false;  // squashed flat: nothing to hit
    mutable uint32_t toLocalVersion_ = 0;
    mutable TriangleTree tree_;     // the mesh's triangles, built at the first cast after SetSharedMesh
    mutable bool treeBuilt_ = false;
};

}  // namespace hl
