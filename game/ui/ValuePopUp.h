#pragma once
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class CanvasGroup;
class Text;
class Transform;
}  // namespace hl

// A floating value ("+20", "−30") over a point of the world: drawn on the screen
// canvas where the main camera sees that point as it appears, it pops up, rises up
// the screen and fades, then rests hidden until it is shown again. Game time, so it
// holds still under an open ad.
class ValuePopUp : public hl::Component {
public:
    static constexpr float kLifetime = 0.9f;     // seconds on screen
    static constexpr float kRise = 260.0f;       // canvas units it climbs over its life
    static constexpr float kFadeFrom = 0.55f;    // share of its life after which it fades
    static constexpr float kFontSize = 92.0f;    // canvas units

    // Makes `count` resting pop-ups on `layer` (a UI node of a screen canvas) at set-up,
    // so that showing one in play makes no objects.
    static void Prepare(hl::Transform& layer, int count);
    // Shows `text` in `colour` over `world` on `layer`, in a resting pop-up of the layer
    // (a new one when all are showing). Nothing shows for a point behind the camera.
    static void Spawn(hl::Transform& layer, const glm::vec3& world, std::string_view text, const glm::vec4& colour);

    glm::vec2 start{0.0f};  // screen pixel it appeared at
    float age = 0.0f;       // seconds shown so far

    std::string_view text() const;  // what it shows now

    void LateUpdate() override;

private:
    static ValuePopUp& Make(hl::Transform& layer);
    static ValuePopUp* Resting(const hl::Transform& layer);
    void Show(const glm::vec2& at, std::string_view text, const glm::vec4& colour);

    hl::Ref<hl::CanvasGroup> group_;
    hl::Ref<hl::Text> shadow_;
    hl::Ref<hl::Text> letters_;
    int64_t shownFrame_ = -1;  // a pop-up shown again waits a frame before it moves, as a new one does
};
