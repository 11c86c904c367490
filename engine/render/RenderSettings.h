#pragma once
#include <glm/glm.hpp>

namespace hl {

// The scene's light: one directional light and an ambient term, and the ground
// plane shadow blobs lie on. Scene builders set them; every scene load (and
// World::Reset) first restores the defaults, so no scene inherits another's light.
struct RenderSettings {
    static constexpr glm::vec3 kLightDirection{-0.3f, -1.0f, 0.45f};
    static constexpr glm::vec3 kLightColor{0.72f, 0.7f, 0.68f};
    static constexpr glm::vec3 kAmbientColor{0.45f, 0.46f, 0.5f};
    static constexpr glm::vec4 kShadowBlobColor{0.05f, 0.02f, 0.1f, 0.35f};
    static constexpr float kDetailPixels = 1.0f;

    // Defined beside their reset, so every user links the reset in.
    static glm::vec3 lightDirection;   // the way the light travels (need not be unit)
    static glm::vec3 lightColor;       // added to lit colours at full facing
    static glm::vec3 ambientColor;     // every lit surface gets this much
    static float groundHeight;         // world y of the floor under shadow blobs
    static glm::vec4 shadowBlobColor;  // colour at the blob's centre
    static float detailPixels;         // the most a coarser level's error may show on screen, pixels

    static void Reset();  // the defaults above
};

}  // namespace hl
