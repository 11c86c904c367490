/*
 * Stores the scene's light settings and registers their reset with the process's scene-lifetime
 * state.
 */
#include "engine/render/RenderSettings.h"

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
// Nothing reads this bool; its initializer runs the registration at static initialization.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Scene, &RenderSettings::Reset);
}  // namespace

glm::vec3 RenderSettings::lightDirection = kLightDirection;
glm::vec3 RenderSettings::lightColor = kLightColor;
glm::vec3 RenderSettings::ambientColor = kAmbientColor;
float RenderSettings::groundHeight = 0.0f;
glm::vec4 RenderSettings::shadowBlobColor = kShadowBlobColor;
float RenderSettings::detailPixels = kDetailPixels;

// Repeats every initial value above; a setting left out here would carry one scene's value into
// the next.
void RenderSettings::Reset() {
    lightDirection = kLightDirection;
    lightColor = kLightColor;
    ambientColor = kAmbientColor;
    groundHeight = 0.0f;
    shadowBlobColor = kShadowBlobColor;
    detailPixels = kDetailPixels;
}

}  // namespace hl
