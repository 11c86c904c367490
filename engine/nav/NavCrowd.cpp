/*
 * Bakes a walkable mesh from floor triangles with Recast and moves agents over it with a Detour
 * crowd, in which obstacles are members too. Bake runs the whole pipeline, publishes the result
 * only at the end, then seats the listed members. After that, Step pins obstacles and reconciles
 * agents with their objects, updates the crowd, and copies the walking agents' positions back to
 * their objects. Members store a crowd index together with the generation_ it belongs to; a bake
 * or clear changes generation_, so an index from an earlier crowd counts as not placed.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxVertsPerPoly = 6;
constexpr double kMaxGridCells = 16e6;    // about a 1.2 km square at the default cell size
constexpr float kGridDrop = 0.99f;         // cell heights the voxel grid starts below the floor
constexpr float kMovedByHand = 1e-4f;      // world units the object may differ from where the agent put it
constexpr float kHeldDrift = 1e-4f;        // crowd push on a standing member that is undone
constexpr float kTurnMinSpeed = 0.1f;      // slower motion does not turn the object
constexpr float kMaxHandSpeed = 20.0f;     // units per second; a jump by hand counts as no faster
constexpr float kNeighbourMargin = 1.0f;   // beyond a query range, for positions the crowd corrects first
const glm::vec3 kPlaceHalfExtents(3.0f, 4.0f, 3.0f);
const glm::vec3 kDestinationHalfExtents(25.0f, 10.0f, 25.0f);

// The free function is a template argument, so the deleter holds no data and each early return in
// Bake releases what was built so far.
template <auto Free> struct FreeWith {
    template <class T> void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, FreeWith<rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, FreeWith<rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, FreeWith<rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, FreeWith<rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, FreeWith<rcFreePolyMeshDetail>>;

// Returns false so that a failing bake step can log and leave in one statement.
bool Failed(const char* step) {
    Log::Warn("navmesh bake: {} failed", step);
    return false;
}

// NaN would pass through std::clamp unchanged, so a value that is not finite becomes lo. That
// includes +infinity, which gives lo and not hi.
float Clamped(float v, float lo, float hi) { return std::clamp(std::isfinite(v) ? v : lo, lo, hi); }

dtCrowdAgentParams AgentParams(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = Clamped(agent.radius, 0.01f, NavCrowd::kMaxMemberRadius);
    p.height = Clamped(agent.height, 0.01f, 1000.0f);
    p.maxAcceleration = Clamped(agent.acceleration, 0.0f, 1e6f);
    p.maxSpeed = Clamped(agent.speed, 0.0f, 1e6f);
    // The second term reaches a member of the largest radius before the bodies touch, with 1 unit
    // to spare. A radius of 0.2 gives max(2.4, 4.2) = 4.2; a radius of 0.5 gives max(6, 4.5) = 6.
    p.collisionQueryRange = std::max(p.radius * 12.0f, p.radius + NavCrowd::kMaxMemberRadius + 1.0f);
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    return p;
}

dtCrowdAgentParams ObstacleParams(const NavMeshObstacle& obstacle) {
    dtCrowdAgentParams p{};
    p.radius = Clamped(obstacle.footprintRadius(), 0.01f, NavCrowd::kMaxMemberRadius);
    p.height = 2.0f;
    p.collisionQueryRange = p.radius * 2.0f;
    p.pathOptimizationRange = p.radius * 2.0f;
    return p;  // no steering flags, no speed: it never moves by itself
}

// Decides who leads: while this holds, the crowd's position is written to the object; otherwise
// the agent is held at foot_ or follows its object.
bool Walking(const NavMeshAgent& agent) { return agent.hasPath() && !agent.isStopped(); }

bool IsStill(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

glm::vec3 Lift(const glm::vec3& foot, float offset) { return foot + glm::vec3(0.0f, offset, 0.0f); }

// Result lies in [-180, 180). fmod keeps the sign of its input, hence the correction: -190 becomes
// -10, then 350, then 170.
float WrapDegrees180(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

// Turns the object about world up toward its motion, at most `maxDegrees`.
void TurnToward(Transform& t, const glm::vec3& velocity, float maxDegrees) {
    if (glm::length(glm::vec2(velocity.x, velocity.z)) < kTurnMinSpeed) return;
    const glm::vec3 f = t.forward();
    const float current = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
    // Wrapping the difference picks the shorter way round. From 170 to -170 the raw difference is
    // -340, which wraps to 20; with maxDegrees 5 the object turns to 175.
    const float step = std::clamp(WrapDegrees180(wanted - current), -maxDegrees, maxDegrees);
    // The rotation is rebuilt from the heading alone, so any pitch or roll the object had is
    // dropped.
    t.SetRotation(glm::angleAxis(glm::radians(current + step), glm::vec3(0, 1, 0)));
}

}  // namespace

// Owns the Detour objects of one bake. The crowd and the query hold pointers to the mesh, so they
// are freed before it. The pointers start null because a bake that fails halfway destroys a partly
// filled one, and Detour's free functions accept null.
struct NavCrowd::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    ~Detour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavCrowd& NavCrowd::Get() {
    static NavCrowd crowd;
    return crowd;
}

// Defined here, where Detour is a complete type, because unique_ptr needs that to delete it.
NavCrowd::~NavCrowd() = default;

NavCrowd::NavCrowd()
    : system_(World::Phase::AfterUpdate, "navigation", [this] { Step(); }, [this] {
          agents_.Clear();
          obstacles_.Clear();
      }) {
    ProcessState::Add(Lifetime::Scene, [this] { Clear(); });  // the mesh is the floor of the scene it was baked in
}

// Only lists the agent; it joins the crowd through Place, which a later bake or step calls if
// nobody has done so.
void NavCrowd::Add(NavMeshAgent& agent) {
    system_.Use();
    agents_.Add(agent);
}

void NavCrowd::Add(NavMeshObstacle& obstacle) {
    system_.Use();
    obstacles_.Add(obstacle);
}

bool NavCrowd::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    // The old mesh goes first, so a bake that fails leaves no mesh at all rather than the previous
    // one.
    Clear();
    if (geometry.empty()) {
        Log::Warn("navmesh bake: no floor geometry");
        return false;
    }
    std::vector<float> verts;
    verts.reserve(geometry.vertices().size() * 3);
    for (const glm::vec3& v : geometry.vertices()) verts.insert(verts.end(), {v.x, v.y, v.z});
    const std::vector<int> tris(geometry.indices().begin(), geometry.indices().end());
    const int nverts = static_cast<int>(geometry.vertices().size());
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel limits are never laxer than
    // the settings. A radius of 0.5 with 0.3 cells becomes 2 cells (0.6); a climb of 0.5 with 0.2
    // cells becomes 2 cells (0.4).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give a region's side in cells while Recast wants an area, so a size of 8
    // becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    if (!(cfg.cs > 0.0f) || !(cfg.ch > 0.0f)) return Failed("settings (cell sizes must be positive)");
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Voxel tops round up to the next cell height: starting the grid just under one cell
    // below the lowest floor puts that floor's surface on its true height.
    cfg.bmin[1] -= cfg.ch * kGridDrop;
    cfg.bmax[1] += s.agentHeight;
    for (int axis : {0, 2}) {  // a cell of margin, so geometry flat in x or z still gets a grid
        cfg.bmin[axis] -= cfg.cs;
        cfg.bmax[axis] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as double, since the product of two large int sizes could overflow before the
    // comparison.
    if (static_cast<double>(cfg.width) * cfg.height > kMaxGridCells)
        return Failed("sizing (the floor is too large for the cell size)");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Failed("heightfield");
    // Zero is Recast's null area: the next call marks only triangles within the slope limit, and
    // the others stay unwalkable.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return Failed("rasterising");
    // This must come before the ledge filter. It makes low steps walkable again, and run
    // afterwards it could undo what the ledge filter removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Failed("compact heightfield");
    // The later stages read only the compact form, so the large voxel grid is released early.
    solid.reset();
    // Pulls the floor's edges in by the agent radius, so that a path for the agent's centre keeps
    // its body clear of walls and drops.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Failed("erosion");
    if (!rcBuildDistanceField(&ctx, *chf)) return Failed("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Failed("regions");
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Failed("contours");
    PolyMesh poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return Failed("polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Failed("height detail");
    // Detour refuses to build data without polygons, so this case is caught first and gets a
    // message of its own.
    if (poly->npolys == 0) {
        Log::Warn("navmesh bake: the floor geometry has no walkable area");
        return false;
    }
    // The default query filter skips polygons whose flags are 0, so only those marked walkable can
    // be found or crossed.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike their counterparts in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Failed("Detour mesh data");

    auto detour = std::make_unique<Detour>();
    detour->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds. Until then it is still
    // ours, hence the dtFree on failure; after that the mesh frees it.
    if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Failed("Detour mesh");
    }
    detour->query = dtAllocNavMeshQuery();
    if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, kMaxQueryNodes))) return Failed("query");
    detour->crowd = dtAllocCrowd();
    if (!detour->crowd || !detour->crowd->init(kMaxMembers, kMaxMemberRadius, detour->mesh)) return Failed("crowd");
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    // Slot 0 is the one members use, because their parameters are zero-initialised and never
    // choose another avoidance type.
    detour->crowd->setObstacleAvoidanceParams(0, &avoidance);
    // The first point at which the new mesh becomes visible; each failure above returns with
    // detour_ still empty.
    detour_ = std::move(detour);
    ++generation_;

    // Obstacles join first, so if the crowd's places run out it is agents that are left over.
    obstacles_.ForEachLive([this](NavMeshObstacle& o) { Place(o); });
    agents_.ForEachLive([this](NavMeshAgent& a) { Place(a); });
    return true;
}

// Members are not visited: the new generation alone makes their stored indices stale.
void NavCrowd::Clear() {
    detour_.reset();
    ++generation_;
}

bool NavCrowd::baked() { return detour_ != nullptr; }

// Needs a baked mesh, which callers check first. The polygon travels as uint64_t, wide enough for
// either size of dtPolyRef, which keeps Detour's types out of the header.
bool NavCrowd::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, uint64_t& poly, glm::vec3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with ref 0 when nothing lies within the box, so both results are
    // tested.
    if (dtStatusFailed(detour_->query->findNearestPoly(&point.x, &halfExtents.x, &detour_->filter, &ref, nearest)) ||
        ref == 0)
        return false;
    poly = ref;
    onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavCrowd::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) {
    // The negated comparison turns away NaN as well as negative distances.
    if (!baked() || !(maxDistance >= 0.0f)) return false;
    uint64_t poly = 0;
    glm::vec3 onMesh;
    if (!Nearest(source, glm::vec3(maxDistance), poly, onMesh)) return false;
    const float distance = glm::distance(source, onMesh);
    // The search covers a box, whose corners lie further off than maxDistance. With a limit of 1,
    // a point offset by 0.9 in both x and z is about 1.27 away and is refused here.
    if (distance > maxDistance) return false;
    hit.position = onMesh;
    hit.distance = distance;
    return true;
}

// Puts a crowd member down at `foot` (onto the navmesh) without changing its speed or
// move request. False when no navmesh lies near.
bool NavCrowd::MoveMember(int index, const glm::vec3& foot) {
    uint64_t poly = 0;
    glm::vec3 onMesh;
    if (!Nearest(foot, kPlaceHalfExtents, poly, onMesh)) return false;
    dtCrowdAgent* ag = detour_->crowd->getEditableAgent(index);
    // Whatever the crowd remembers about the old spot is dropped: path corridor, nearby walls,
    // neighbours and pending push. The corridor now holds just the polygon underfoot, so a walking
    // agent has to ask for its path again, as Warp does.
    ag->corridor.reset(static_cast<dtPolyRef>(poly), &onMesh.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    dtVcopy(ag->npos, &onMesh.x);
    dtVset(ag->disp, 0.0f, 0.0f, 0.0f);
    // The crowd marks a member invalid when it loses its footing on the mesh; setting this state
    // lets it be simulated again.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    return true;
}

bool NavCrowd::IsPlaced(const NavMeshAgent& agent) const {
    // An index alone proves nothing, because after a new bake the same number may belong to
    // another member.
    return detour_ && agent.crowdIndex_ >= 0 && agent.crowdGeneration_ == generation_;
}

bool NavCrowd::IsPlaced(const NavMeshObstacle& obstacle) const {
    return detour_ && obstacle.crowdIndex_ >= 0 && obstacle.crowdGeneration_ == generation_;
}

bool NavCrowd::Place(NavMeshAgent& agent) {
    if (!baked()) return false;
    if (IsPlaced(agent)) return true;
    // A destination refers to a polygon of the mesh it was set on, so joining a new crowd starts
    // without one and not stopped.
    agent.crowdIndex_ = -1;
    agent.hasDestination_ = false;
    agent.stopped_ = false;
    const glm::vec3 position = agent.transform().position();
    uint64_t poly = 0;
    glm::vec3 foot;
    if (!Nearest(Lift(position, -agent.baseOffset), kPlaceHalfExtents, poly, foot)) return false;
    const dtCrowdAgentParams params = AgentParams(agent);
    const int index = detour_->crowd->addAgent(&foot.x, &params);
    if (index < 0) {
        Log::Warn("navmesh: no room for the agent on '{}' ({} members at most)", agent.gameObject().name, kMaxMembers);
        return false;
    }
    agent.crowdIndex_ = index;
    agent.crowdGeneration_ = generation_;
    // The object's own position is recorded, not the mesh point, so joining the crowd neither
    // moves the object nor looks like a move by hand on the next step.
    agent.placedAt_ = position;
    agent.foot_ = foot;
    agent.handVelocity_ = glm::vec3(0.0f);
    return true;
}

void NavCrowd::Remove(NavMeshAgent& agent) {
    // A stale index is only forgotten; passing it to the current crowd could remove some other
    // member.
    if (IsPlaced(agent)) detour_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

bool NavCrowd::Warp(NavMeshAgent& agent, const glm::vec3& objectPosition) {
    if (!baked() || !IsPlaced(agent)) return false;
    if (!MoveMember(agent.crowdIndex_, Lift(objectPosition, -agent.baseOffset))) return false;
    agent.foot_ = glm::make_vec3(detour_->crowd->getAgent(agent.crowdIndex_)->npos);
    // Recording the new position keeps the next step from taking the warp for another move by
    // hand.
    agent.placedAt_ = objectPosition;
    // Moving the member reset its corridor, so the path is requested again from the new place.
    if (Walking(agent)) Walk(agent);
    return true;
}

bool NavCrowd::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
    if (!baked() || !IsPlaced(agent)) return false;
    uint64_t poly = 0;
    glm::vec3 onMesh;
    if (!Nearest(target, kDestinationHalfExtents, poly, onMesh)) return false;
    agent.destination_ = onMesh;
    agent.destinationPoly_ = poly;
    agent.hasDestination_ = true;
    // A stopped agent only stores the destination; Walk can use it later without another search.
    if (!agent.stopped_) Walk(agent);
    return true;
}

void NavCrowd::Halt(NavMeshAgent& agent) {
    if (!baked() || !IsPlaced(agent)) return;
    // Dropping the request alone would let the member coast on its old speed, so the velocities
    // are zeroed too. The destination is kept, and foot_ becomes the spot StepAgentBefore holds a
    // standing agent to.
    detour_->crowd->resetMoveTarget(agent.crowdIndex_);
    dtCrowdAgent* ag = detour_->crowd->getEditableAgent(agent.crowdIndex_);
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
    ag->desiredSpeed = 0.0f;
    agent.foot_ = glm::make_vec3(ag->npos);
    agent.handVelocity_ = glm::vec3(0.0f);
}

void NavCrowd::Walk(NavMeshAgent& agent) {
    if (!baked() || !IsPlaced(agent) || !agent.hasDestination_) return;
    detour_->crowd->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(agent.destinationPoly_),
                                      &agent.destination_.x);
}

glm::vec3 NavCrowd::Velocity(const NavMeshAgent& agent) const {
    if (!IsPlaced(agent)) return glm::vec3(0.0f);
    // A standing agent reports the motion measured from its object, since the crowd is not the one
    // moving it.
    if (!Walking(agent)) return agent.handVelocity_;
    return glm::make_vec3(detour_->crowd->getAgent(agent.crowdIndex_)->vel);
}

bool NavCrowd::Place(NavMeshObstacle& obstacle) {
    if (!baked()) return false;
    if (IsPlaced(obstacle)) return true;
    obstacle.crowdIndex_ = -1;
    uint64_t poly = 0;
    glm::vec3 foot;
    if (!Nearest(obstacle.transform().TransformPoint(obstacle.center), kPlaceHalfExtents, poly, foot)) return false;
    const dtCrowdAgentParams params = ObstacleParams(obstacle);
    const int index = detour_->crowd->addAgent(&foot.x, &params);
    if (index < 0) {
        Log::Warn("navmesh: no room for the obstacle on '{}' ({} members at most)", obstacle.gameObject().name,
                  kMaxMembers);
        return false;
    }
    obstacle.crowdIndex_ = index;
    obstacle.crowdGeneration_ = generation_;
    obstacle.pinnedFrom_ = glm::vec3(NAN);  // pinned afresh on its first step
    return true;
}

void NavCrowd::Remove(NavMeshObstacle& obstacle) {
    if (IsPlaced(obstacle)) detour_->crowd->removeAgent(obstacle.crowdIndex_);
    obstacle.crowdIndex_ = -1;
}

// Puts the obstacle back where its object stands. One that neither moved nor was pushed
// by the crowd since it was last pinned is where pinning would put it again.
void NavCrowd::PinObstacle(NavMeshObstacle& obstacle) {
    // An obstacle that found no mesh nearby tries again on each step, so it joins once its object
    // comes close enough.
    if (!IsPlaced(obstacle) && !Place(obstacle)) return;
    const dtCrowdAgentParams params = ObstacleParams(obstacle);
    detour_->crowd->updateAgentParameters(obstacle.crowdIndex_, &params);
    const glm::vec3 point = obstacle.transform().TransformPoint(obstacle.center);
    const dtCrowdAgent* ag = detour_->crowd->getAgent(obstacle.crowdIndex_);
    // The first pass after Place always fails this test, because NaN equals nothing. The state is
    // checked as well, since a member that became invalid must be put down again even if it has
    // not moved.
    if (point == obstacle.pinnedFrom_ && glm::make_vec3(ag->npos) == obstacle.pinnedAt_ &&
        ag->state == DT_CROWDAGENT_STATE_WALKING)
        return;
    if (!MoveMember(obstacle.crowdIndex_, point)) return;
    obstacle.pinnedFrom_ = point;
    // ag points at the crowd's own record, so it already shows the position MoveMember has just
    // set.
    obstacle.pinnedAt_ = glm::make_vec3(ag->npos);
}

void NavCrowd::StepAgentBefore(NavMeshAgent& agent, float dt) {
    if (!IsPlaced(agent) && !Place(agent)) return;
    const dtCrowdAgentParams params = AgentParams(agent);
    // Refreshed on each step so that changed settings take hold, and so that the avoidance flag
    // SkipCertainAvoidance may have cleared comes back.
    detour_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    const glm::vec3 position = agent.transform().position();
    // Measured before Warp, which overwrites placedAt_; ReportHandMotion below still needs the
    // distance moved.
    const glm::vec3 handMotion = position - agent.placedAt_;
    if (glm::length(handMotion) > kMovedByHand) {
        Warp(agent, position);
    } else if (!Walking(agent)) {
        const glm::vec3 now = glm::make_vec3(detour_->crowd->getAgent(agent.crowdIndex_)->npos);
        // Neighbours may push a standing member in the crowd update. Small drift is left alone,
        // and anything more is put back to foot_.
        if (glm::distance(now, agent.foot_) > kHeldDrift) MoveMember(agent.crowdIndex_, agent.foot_);
    }
    if (!Walking(agent)) ReportHandMotion(agent, handMotion, dt);
}

// A standing agent moved by hand (a runner carried by her own motion) tells the crowd how it
// moves, so others steer by where it is going rather than treat it as a wall.
void NavCrowd::ReportHandMotion(NavMeshAgent& agent, const glm::vec3& motion, float dt) {
    glm::vec3 v(0.0f);
    if (dt > 0.0f) v = glm::vec3(motion.x, 0.0f, motion.z) / dt;
    // Scales the vector and keeps its direction: 0.5 units in 0.02 s is 25 per second and is
    // reported as 20. With dt at 0 the velocity stays zero.
    if (glm::length(v) > kMaxHandSpeed) v *= kMaxHandSpeed / glm::length(v);
    agent.handVelocity_ = v;
    dtVcopy(detour_->crowd->getEditableAgent(agent.crowdIndex_)->vel, &v.x);
}

void NavCrowd::StepAgentAfter(NavMeshAgent& agent, float dt) {
    // Standing agents are left out, so the crowd never writes to an object that game code is
    // moving or holding still.
    if (!IsPlaced(agent) || !Walking(agent)) return;
    const dtCrowdAgent* ag = detour_->crowd->getAgent(agent.crowdIndex_);
    agent.foot_ = glm::make_vec3(ag->npos);
    const glm::vec3 position = Lift(agent.foot_, agent.baseOffset);
    agent.transform().SetPosition(position);
    // Must equal what was just written to the object, or the next step would see a move by hand
    // and warp the agent.
    agent.placedAt_ = position;
    if (agent.updateRotation) TurnToward(agent.transform(), glm::make_vec3(ag->vel), agent.angularSpeed * dt);
}

// A member that keeps still, with no move request, among neighbours that keep still too:
// Detour's avoidance would sample its velocities only to choose standing still (every
// other sample costs more), so it is spared the sampling for this frame (StepAgentBefore
// sets its flags again next frame). Members that move are few: each is checked against
// every standing one, within the standing one's query range and a margin.
void NavCrowd::SkipCertainAvoidance() {
    dtCrowd& crowd = *detour_->crowd;
    // Cannot overflow, because the crowd was created with kMaxMembers places.
    std::array<int, kMaxMembers> moving{};
    size_t movingCount = 0;
    // Detour's count is the size of the pool, not the number in use, so each slot's active flag
    // has to be tested.
    const int count = crowd.getAgentCount();
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* ag = crowd.getAgent(i);
        if (ag->active && !IsStill(ag->vel)) moving[movingCount++] = i;
    }
    for (int i = 0; i < count; ++i) {
        dtCrowdAgent* ag = crowd.getEditableAgent(i);
        if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_NONE ||
            !(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) || !IsStill(ag->vel) || !IsStill(ag->dvel))
            continue;
        // A query range of 4.2 gives a reach of 5.2, and distances are compared squared, against
        // 27.04. One moving member within reach is enough to keep the sampling on.
        const float reach = ag->params.collisionQueryRange + kNeighbourMargin;
        bool alone = true;
        for (size_t k = 0; k < movingCount && alone; ++k)
            alone = dtVdistSqr(ag->npos, crowd.getAgent(moving[k])->npos) > reach * reach;
        // Without the flag the crowd uses the desired velocity as it is, which the test above
        // found to be zero.
        if (alone) ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
}

void NavCrowd::Step() {
    if (!detour_) return;
    const float dt = Time::deltaTime();
    // Obstacles and agents are brought up to date before the crowd update, so that it steers
    // around where the objects stand now.
    obstacles_.ForEachLive([this](NavMeshObstacle& o) { PinObstacle(o); });
    agents_.ForEachLive([this, dt](NavMeshAgent& a) { StepAgentBefore(a, dt); });
    // Placing, pinning and moves by hand above still take effect in a paused frame; only the
    // simulation is skipped.
    if (!(dt > 0.0f)) return;  // time scale 0: everything holds
    SkipCertainAvoidance();
    detour_->crowd->update(dt, nullptr);
    agents_.ForEachLive([this, dt](NavMeshAgent& a) { StepAgentAfter(a, dt); });
}

}  // namespace hl
