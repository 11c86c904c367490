#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

class RenderTarget;

// A ray from a camera into the world. `direction` has unit length.
struct ScreenRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Draws the world as seen from its object: looking along the object's forward
// (+z) with its up (+y) up. Screen points are pixels of what the camera draws to
// (its target, else the screen) with the origin at the bottom-left and z the
// distance in world units in front of the camera; viewport points run 0..1.
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees (perspective)
    float orthographicSize = 5.0f;   // half the view height, world units (orthographic)
    float nearClipPlane = 0.3f;      // world units
    float farClipPlane = 1000.0f;    // world units
    int depth = 0;                   // cameras draw in rising depth order
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};  // linear RGBA, the clear colour
    RenderTarget* targetTexture = nullptr;  // null: the screen. Not owned; set and cleared within a frame.

    static constexpr const char* kMainCameraTag = "MainCamera";  // the tag main() looks for first
    // The first active, enabled camera tagged kMainCameraTag, else the first active, enabled camera; null if none.
    static Camera* main();
    void Awake() override;  // lists the camera with the world's cameras, so main() in play finds the list grown

    int pixelWidth() const;   // of the target, else the screen
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    glm::mat4 worldToCameraMatrix() const;  // view matrix: camera space x right, y up, z forward (scale ignored)
    glm::mat4 projectionMatrix() const;     // camera space to clip space (GL conventions, depth -1..1)
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;    // z: distance in front of the camera
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // z: distance in front of the camera
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;   // screen.z: distance in front of the camera
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;  // x, y divided by the pixel size; z kept
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point (z ignored), away from the camera.
    ScreenRay ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace hl
