/*
 * Guards the agent's public calls and passes the crowd work to NavCrowd, a friend that reads and
 * writes the private state. Calls test isOnNavMesh() first, so off the mesh they change nothing.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavCrowd.h"
#include "engine/runtime/GameObject.h"

namespace hl {

NavMeshAgent::NavMeshAgent() { NavCrowd::Get().Add(*this); }

void NavMeshAgent::OnEnable() {
    stopped_ = false;
    hasDestination_ = false;
    NavCrowd::Get().Place(*this);
}

void NavMeshAgent::OnDisable() {
    NavCrowd::Get().Remove(*this);
    stopped_ = false;
    hasDestination_ = false;
}

bool NavMeshAgent::isOnNavMesh() const { return isActiveAndEnabled() && NavCrowd::Get().IsPlaced(*this); }

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isOnNavMesh()) return false;
    return NavCrowd::Get().SetDestination(*this, target);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (!isOnNavMesh() || stopped == stopped_) return;
    stopped_ = stopped;
    if (stopped)
        NavCrowd::Get().Halt(*this);
    else
        NavCrowd::Get().Walk(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!isOnNavMesh() || !NavCrowd::Get().Warp(*this, position)) return false;
    // foot_ now holds the snapped point, so the object lands on the mesh rather than exactly at
    // `position`. placedAt_ must match, or the next step would see a move by hand.
    const glm::vec3 placed = foot_ + glm::vec3(0.0f, baseOffset, 0.0f);
    transform().SetPosition(placed);
    placedAt_ = placed;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (!isOnNavMesh() || !hasDestination_) return;
    NavCrowd::Get().Halt(*this);
    hasDestination_ = false;
}

glm::vec3 NavMeshAgent::velocity() const {
    return isOnNavMesh() ? NavCrowd::Get().Velocity(*this) : glm::vec3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
    if (!isOnNavMesh() || !hasDestination_) return 0.0f;
    // From (0, 0) to (3, 4) on the ground this gives 5, however the path winds.
    return glm::length(glm::vec2(destination_.x - foot_.x, destination_.z - foot_.z));
}

}  // namespace hl
