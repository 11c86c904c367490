#include "game/run/InputMovement.h"

#include <algorithm>
#include <limits>

#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"

namespace {

constexpr int kSteeringFrameRate = 60;
constexpr float kRampStart = 0.1f;
constexpr float kRampPerSecond = 10.0f;
const glm::vec3 kNoSample{0.0f};
const glm::vec3 kReleased{std::numeric_limits<float>::infinity()};

}  // namespace

void InputMovement::Awake() {
    ClaimInstance();
    // hl::Input tracks only the first finger, so multi-touch is already off.
    hl::Time::SetTargetFrameRate(kSteeringFrameRate);
}

void InputMovement::Update() {
    const GameManager* session = GameManager::instance.get();
    if (session == nullptr || !session->leftAndRightFree) return;

    // The ramp sees `dragging` as it was before this frame's press or release.
    if (dragging)
        touchNormalizer = touchNormalizer < 1.0f ? touchNormalizer + kRampPerSecond * hl::Time::deltaTime() : 1.0f;
    else
        touchNormalizer = kRampStart;

    if (hl::Input::GetPointerDown()) {
        lastMousePos = kNoSample;
        dragging = true;
    }
    if (hl::Input::GetPointerUp()) {
        firstDataReceived = false;
        lastMousePos = kReleased;
        dragging = false;
        prevAngleV = glm::vec2(0.0f);
    }
}

glm::vec2 InputMovement::InputDeltaAsAngle() {
    if (!dragging) return glm::vec2(0.0f);
    const glm::vec3 p(hl::Input::pointerPosition(), 0.0f);
    if (lastMousePos == kNoSample) lastMousePos = p;  // the first sample of a press gives a zero delta
    const float dx = lastMousePos.x - p.x;
    const float dy = lastMousePos.y - p.y;
    lastMousePos = p;

    // The first sideways motion of each press only settles the finger.
    if (dx != 0.0f && !firstDataReceived) {
        firstDataReceived = true;
        return glm::vec2(0.0f);
    }
    const float m = std::clamp(movement_smooth_multiplier, 0.0f, 1.0f);
    const float s = touchSensitivity;
    const float n = touchNormalizer;
    const float x = n * (prevAngleV.x + m * (-dx * s - prevAngleV.x));
    const float y = n * (prevAngleV.y + m * (-dy * s - prevAngleV.y));
    prevAngleV = glm::vec2(x, y);
    return prevAngleV;
}
