#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {
class CanvasGroup;
class Transform;
}  // namespace hl

// A floating value ("+20", "−30") over a point of the world: drawn on the screen
// canvas where the main camera sees that point as it appears, it pops up, rises up
// the screen and fades, then removes itself. Game time, so it holds still under an open ad.
class ValuePopUp : public hl::Component {
public:
    static constexpr float kLifetime = 0.9f;     // seconds on screen
    static constexpr float kRise = 260.0f;       // canvas units it climbs over its life
    static constexpr float kFadeFrom = 0.55f;    // share of its life after which it fades
    static constexpr float kFontSize = 92.0f;    // canvas units

    // Shows `text` in `colour` over `world`, on `layer` (a UI node of a screen canvas).
    static ValuePopUp& Spawn(hl::Transform& layer, const glm::vec3& world, std::string text, const glm::vec4& colour);

    glm::vec2 start{0.0f};  // screen pixel it appeared at
    float age = 0.0f;       // seconds shown so far

    void LateUpdate() override;
};
