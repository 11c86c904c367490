/*
 * Joins the crowd on construction, is placed in it on enable and removed on disable.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavCrowd.h"
#include "engine/runtime/GameObject.h"

namespace hl {

NavMeshObstacle::NavMeshObstacle() { NavCrowd::Get().Add(*this); }

float NavMeshObstacle::footprintRadius() const {
    const glm::vec3 scale = transform().lossyScale();
    // Abs keeps mirrored scales positive; scaled sides 2 and 3 give radius 1.5.
    return 0.5f * std::max(std::abs(size.x * scale.x), std::abs(size.z * scale.z));
}

void NavMeshObstacle::OnEnable() { NavCrowd::Get().Place(*this); }

void NavMeshObstacle::OnDisable() { NavCrowd::Get().Remove(*this); }

}  // namespace hl
