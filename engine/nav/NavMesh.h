#pragma once
#include <glm/glm.hpp>

#include "engine/nav/NavMeshGeometry.h"

namespace hl {

// Voxel and agent sizes for a bake (world units, degrees). The walkable area is
// shrunk by `agentRadius` from every edge, so agent centres stay that far inside.
// The navmesh lies on the lowest floor; a floor higher up may come out up to one
// `cellHeight` above its geometry.
struct NavMeshBuildSettings {
    float cellSize = 0.3f;               // horizontal voxel size
    float cellHeight = 0.2f;             // vertical voxel size
    float agentHeight = 2.0f;            // free height an agent needs
    float agentRadius = 0.5f;            // edge erosion
    float agentMaxClimb = 0.4f;          // highest step walked over
    float agentMaxSlope = 45.0f;         // steepest walkable slope, degrees
    float regionMinSize = 8.0f;          // smaller islands are dropped, in cells (side length)
    float regionMergeSize = 20.0f;       // regions smaller than this merge with neighbours, in cells
    float edgeMaxLength = 12.0f;         // longest outline edge, world units
    float edgeMaxError = 1.3f;           // outline simplification, in cells
    float detailSampleDistance = 6.0f;   // height detail sampling, in cells
    float detailSampleMaxError = 1.0f;   // height detail error, in cell heights
};

// Result of NavMesh::SamplePosition.
struct NavMeshHit {
    glm::vec3 position{0.0f};  // nearest point on the navmesh
    float distance = 0.0f;     // world units from the query point
};

// The scene's navigation mesh (one at a time), built with Recast and walked with
// Detour. Agents (NavMeshAgent) and obstacles (NavMeshObstacle) live in one Detour
// crowd on it, stepped once per frame after Update by game time, so a time scale of
// 0 freezes them. A navmesh belongs to the scene loaded when it was baked: loading
// another scene clears it (bake again in the new scene's builder); World::Reset
// clears it too.
class NavMesh {
public:
    // Replaces the navmesh with one built from `geometry`. Agents already present are
    // placed on the new one where they stand (their destinations are dropped). Returns
    // false, logs why and leaves no navmesh when nothing walkable comes out.
    static bool Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    // Removes the navmesh; agents stay where they are and take no calls until the next bake.
    static void Clear();
    static bool isBaked();

    // The nearest navmesh point within `maxDistance` of `source` (searched in a box of that half
    // size). Returns false when there is none or no navmesh.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance);
};

}  // namespace hl
