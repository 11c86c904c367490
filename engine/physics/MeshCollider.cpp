/*
 * Casts world rays against a triangle mesh by carrying the ray into the mesh's local space, so
 * moving the object never rebuilds the triangle tree. Setting a mesh measures its local bounds and
 * marks the tree stale. A cast then goes through the cached inverse matrix, those bounds and the
 * tree, and brings the normal back to world space.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"

namespace hl {

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    treeBuilt_ = false;
    localBounds_ = {};
    if (mesh_ && !mesh_->positions.empty()) {
        const auto [lo, hi] = mesh_->Bounds();
        localBounds_ = {lo, hi};
    }
}

Bounds MeshCollider::bounds() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    if (!mesh_ || mesh_->positions.empty()) {
        const glm::vec3 p = transform().position();
        return {p, p};
    }
    Bounds out;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? localBounds_.max.x : localBounds_.min.x,
                              (corner & 2) ? localBounds_.max.y : localBounds_.min.y,
                              (corner & 4) ? localBounds_.max.z : localBounds_.min.z);
        const glm::vec3 w(m * glm::vec4(local, 1.0f));
        // The first corner seeds the box; growing the default one would stretch it to the world
        // origin.
        if (corner == 0)
            out = {w, w};
        else
            out.Encapsulate(w);
    }
    return out;
}

const glm::mat4* MeshCollider::ToLocal() const {
    const Transform& t = transform();
    if (toLocalVersion_ != t.worldVersion()) {
        const glm::mat4 toWorld = t.localToWorldMatrix();
        // A scale of (1, 0, 1) gives determinant 0, so there is no inverse to take.
        flat_ = std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f;
        if (!flat_) toLocal_ = glm::inverse(toWorld);
        toLocalVersion_ = t.worldVersion();  // after the matrix: computing it lets later changes move the version on
    }
    return flat_ ? nullptr : &toLocal_;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!mesh_ || mesh_->positions.empty()) return false;
    const float length = glm::length(ray.direction);
    // The negated comparisons also turn away NaN lengths and distances.
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = ray.direction / length;

    const glm::mat4* kept = ToLocal();
    if (kept == nullptr) return false;
    const glm::mat4& toLocal = *kept;
    // The map is affine, so the parameter along the local ray is the world distance.
    const glm::vec3 o(toLocal * glm::vec4(ray.origin, 1.0f));
    // Not normalised again: at scale 2, d has length 0.5, so t = 10 spans 5 local units but still
    // 10 world units.
    const glm::vec3 d(toLocal * glm::vec4(dir, 0.0f));

    float enter = 0.0f;
    float exit = maxDistance;
    if (!localBounds_.NarrowRayRange(o, d, 0.0f, enter, exit) || enter > exit) return false;

    // Only rays that pass the bounds test get here, so a mesh they all miss never builds its tree.
    if (!treeBuilt_) {
        tree_.Build(*mesh_);
        treeBuilt_ = true;
    }
    TriangleTree::Hit nearest;
    if (!tree_.Raycast(o, d, maxDistance, nearest)) return false;
    const float best = nearest.distance;
    const glm::vec3 bestNormal = nearest.normal;

    // The inverse transpose keeps the normal perpendicular to the surface under uneven scale.
    glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * bestNormal);
    if (glm::dot(normal, dir) > 0.0f) normal = -normal;
    hit.collider = Ref<Collider>(const_cast<MeshCollider*>(this));
    hit.distance = best;
    hit.point = ray.origin + dir * best;
    hit.normal = normal;
    return true;
}

}  // namespace hl
