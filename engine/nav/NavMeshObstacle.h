#pragma once
#include <cmath>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

// Something agents steer around while it is on (e.g. a model standing at a gate).
// It is a fixed member of the agents' crowd: a circle on the navmesh at the box's
// centre, as wide as the box's larger horizontal side. It does not cut the navmesh,
// so paths still cross it; agents are turned and pushed aside as they reach it.
// Switch it off with SetEnabled(false) (or by hiding its object).
class NavMeshObstacle : public Component {
public:
    glm::vec3 center{0.0f};  // box centre, local units
    glm::vec3 size{1.0f};    // box edge lengths, local units (the object's scale applies); the circle is at most 3 units in radius

    NavMeshObstacle();

    // The circle agents keep out of, in world units (horizontal), as the object stands now.
    float footprintRadius() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavCrowd;
    int crowdIndex_ = -1;
    unsigned crowdGeneration_ = 0;
    glm::vec3 pinnedFrom_{NAN};  // the world point it was last pinned at, and where the crowd put it
    glm::vec3 pinnedAt_{NAN};
};

}  // namespace hl
