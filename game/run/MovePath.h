#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

// Swings its object forever between where it starts and the second path marker
// (markers are siblings: their local positions are targets for this object's).
class MovePath : public hl::Component {
public:
    static constexpr size_t kMaxMarkers = 6;
    static constexpr float kLegSeconds = 1.0f;  // start to marker

    bool oneWay = false;                              // true: every loop restarts from the start
    std::vector<hl::Ref<hl::GameObject>> pathObjects;  // markers; [1] is the target
    std::array<glm::vec3, kMaxMarkers> path{};        // the markers' local positions, read at start

    void Start() override;
};
