/*
 * Forwards each static NavMesh call to the NavCrowd singleton, which holds the navmesh and applies
 * the rules, so nothing is stored or checked here.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavCrowd.h"

namespace hl {

bool NavMesh::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    return NavCrowd::Get().Bake(geometry, settings);
}

void NavMesh::Clear() { NavCrowd::Get().Clear(); }

bool NavMesh::isBaked() { return NavCrowd::Get().baked(); }

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) {
    return NavCrowd::Get().SamplePosition(source, hit, maxDistance);
}

}  // namespace hl
