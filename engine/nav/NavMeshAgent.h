#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

// Walks its object over the navmesh toward a destination, steering around other
// agents and obstacles (Detour crowd). While it walks, the agent puts its object at
// its foot point on the navmesh raised by `baseOffset` and turns the object about
// the vertical axis toward its motion.
//
// Rules:
// - Moving the object yourself (directly or by a tween) warps the agent to the new
//   place; it keeps its destination and velocity and walks on from there.
// - While it has no destination or is stopped, the agent never moves its object;
//   others steer around it, by the motion it is given by hand.
// - Calls on an agent that is switched off (component disabled, object inactive or
//   destroyed) do nothing: SetDestination and Warp return false, SetStopped and
//   ResetPath leave it as it is. Switching it on again places it where its object
//   stands, with no destination and not stopped.
// - An agent that is on but not yet on the navmesh (none baked, or its object too far
//   from it) is placed as soon as it can be; until then it behaves as switched off.
// - The fields are read every frame, so changing `speed` takes effect at once.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // top speed, units per second
    float acceleration = 8.0f;      // units per second squared, for speeding up and braking
    float angularSpeed = 120.0f;    // turning rate of the object toward its motion, degrees per second
    float baseOffset = 0.0f;        // height of the object above the agent's foot point, units
    float radius = 0.5f;            // how far others keep from its centre, units (at most 3)
    float height = 2.0f;            // units
    bool updateRotation = true;     // turn the object toward its motion

    NavMeshAgent();

    // Sets the point to walk to (moved onto the navmesh nearby). False when switched off
    // or no navmesh point lies within 25 units across (10 up or down) of it.
    bool SetDestination(const glm::vec3& target);
    // Holds the agent where it is (at once, no sliding) while keeping its destination;
    // SetStopped(false) walks on toward it.
    void SetStopped(bool stopped);
    bool isStopped() const { return stopped_; }
    // Moves the agent and its object to `position` (onto the navmesh); keeps the destination.
    bool Warp(const glm::vec3& position);
    // Drops the destination; the agent stands.
    void ResetPath();

    bool hasPath() const { return hasDestination_; }
    const glm::vec3& destination() const { return destination_; }  // on the navmesh; meaningful while hasPath()
    bool isOnNavMesh() const;
    glm::vec3 velocity() const;         // world velocity, units per second: its walk, or how it was moved by hand; zero when off
    float remainingDistance() const;    // straight-line ground distance to the destination; 0 without one

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavCrowd;
    bool stopped_ = false;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
    uint64_t destinationPoly_ = 0;  // navmesh polygon under `destination_`
    int crowdIndex_ = -1;           // slot in the crowd, -1 while not placed
    unsigned crowdGeneration_ = 0;  // the bake the slot belongs to
    glm::vec3 placedAt_{0.0f};      // object position the agent last wrote or was placed at
    glm::vec3 foot_{0.0f};          // its point on the navmesh, where it is held while it does not walk
    glm::vec3 handVelocity_{0.0f};  // how it was moved by hand in the last frame, while it does not walk
};

}  // namespace hl
