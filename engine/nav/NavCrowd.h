#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/runtime/ComponentList.h"
#include "engine/runtime/SystemInstall.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace hl {

// The navigation module's own state (not for game code): the baked Detour mesh,
// its query object, the crowd that agents and obstacles are members of, and the
// per-frame step.
class NavCrowd {
public:
    static constexpr int kMaxMembers = 256;         // agents and obstacles together
    static constexpr float kMaxMemberRadius = 3.0f;  // larger radii are cut to this

    static NavCrowd& Get();
    ~NavCrowd();

    bool Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    void Clear();
    bool baked();
    bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance);

    void Add(NavMeshAgent& agent);        // from the constructors; installs the frame system on first use
    void Add(NavMeshObstacle& obstacle);

    // Agent operations behind NavMeshAgent's calls; each expects a switched-on agent.
    bool Place(NavMeshAgent& agent);      // joins the crowd where its object stands
    void Remove(NavMeshAgent& agent);
    bool IsPlaced(const NavMeshAgent& agent) const;
    bool Warp(NavMeshAgent& agent, const glm::vec3& objectPosition);
    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void Halt(NavMeshAgent& agent);       // drops the move request and the speed
    void Walk(NavMeshAgent& agent);       // asks again for the path to its destination
    glm::vec3 Velocity(const NavMeshAgent& agent) const;

    bool Place(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);

private:
    NavCrowd();
    void Step();
    void SkipCertainAvoidance();
    void StepAgentBefore(NavMeshAgent& agent, float dt);
    void StepAgentAfter(NavMeshAgent& agent, float dt);
    void ReportHandMotion(NavMeshAgent& agent, const glm::vec3& motion, float dt);
    void PinObstacle(NavMeshObstacle& obstacle);
    bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, uint64_t& poly, glm::vec3& onMesh) const;
    bool MoveMember(int index, const glm::vec3& foot);
    bool IsPlaced(const NavMeshObstacle& obstacle) const;

    struct Detour;
    std::unique_ptr<Detour> detour_;
    unsigned generation_ = 1;      // changes with every bake and clear
    ComponentList<NavMeshAgent> agents_;
    ComponentList<NavMeshObstacle> obstacles_;
    SystemInstall system_;
};

}  // namespace hl
