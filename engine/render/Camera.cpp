/*
 * Picks the main camera and converts points between world, viewport and screen space. The way out
 * goes through the view and projection matrices; the way back is worked out directly from the lens
 * fields and the object's pose, so a change to the projection has to be made in both. The screen
 * versions only add scaling by the pixel size of the target or screen.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderTarget.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace hl {

Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    World::Get().ForEachObjectOfType<Camera>([&first, &tagged](Camera& c) {
        // One walk serves both choices: an untagged camera is only remembered, since a tagged one
        // may still follow.
        if (tagged != nullptr || !c.isActiveAndEnabled()) return;
        if (c.gameObject().CompareTag(kMainCameraTag)) tagged = &c;
        if (first == nullptr) first = &c;
    });
    return tagged ? tagged : first;
}

void Camera::Awake() { World::Get().FindObjectOfType<Camera>(true); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective w equals the view depth, so a point level with the camera would divide by
    // zero.
    if (clip.w == 0.0f) clip.w = 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..1, so 0 becomes 0.5. z is the view depth, not clip depth, which is what
    // ViewportToWorldPoint expects back.
    return glm::vec3(ndc * 0.5f + 0.5f, view.z);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    glm::vec3 local;
    if (orthographic) {
        const float h = orthographicSize;
        local = glm::vec3(ndc.x * h * aspect(), ndc.y * h, viewport.z);
    } else {
        // Half the view height at that depth: 60 degrees at z = 10 gives tan(30) * 10, about 5.77.
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
        local = glm::vec3(ndc.x * halfHeight * aspect(), ndc.y * halfHeight, viewport.z);
    }
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return glm::vec3(viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return glm::vec3(screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

ScreenRay Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // Both points lie on the same line of sight; the clip planes must differ, or there is no
    // direction to normalise.
    const glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane));
    const glm::vec3 farPoint = ScreenToWorldPoint(glm::vec3(screen, farClipPlane));
    return ScreenRay{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace hl
