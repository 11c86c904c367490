#pragma once
#include <glm/glm.hpp>

namespace hl {

// The scene's light: one directional light and an ambient term, and the ground
// plane shadow blobs lie on. Scene builders set them; Reset restores the defaults.
struct RenderSettings {
    static constexpr glm::vec3 kLightDirection{-0.3f, -1.0f, 0.45f};
    static constexpr glm::vec3 kLightColor{0.72f, 0.7f, 0.68f};
    static constexpr glm::vec3 kAmbientColor{0.45f, 0.46f, 0.5f};
    static constexpr glm::vec4 kShadowBlobColor{0.05f, 0.02f, 0.1f, 0.35f};
    static constexpr float kFarMeshScreenShare = 0.15f;

    static inline glm::vec3 lightDirection = kLightDirection;  // the way the light travels (need not be unit)
    static inline glm::vec3 lightColor = kLightColor;          // added to lit colours at full facing
    static inline glm::vec3 ambientColor = kAmbientColor;      // every lit surface gets this much
    static inline float groundHeight = 0.0f;                   // world y of the floor under shadow blobs
    static inline glm::vec4 shadowBlobColor = kShadowBlobColor;  // colour at the blob's centre
    static inline float farMeshScreenShare = kFarMeshScreenShare;  // below this share of the screen's height, far meshes draw

    static void Reset() {
        lightDirection = kLightDirection;
        lightColor = kLightColor;
        ambientColor = kAmbientColor;
        groundHeight = 0.0f;
        shadowBlobColor = kShadowBlobColor;
        farMeshScreenShare = kFarMeshScreenShare;
    }
};

}  // namespace hl
