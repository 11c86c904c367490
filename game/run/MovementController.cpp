/*
 * Turns steering input into a clamped sideways offset and a heading, and passes the frame's time
 * on to the forward motion. Update takes one smoothed delta for both; the session's two flags gate
 * them separately, so she can steer without advancing or the reverse. HorizontalMove consumes the
 * pointer delta through InputMovement, so it must run once per frame, and hands its side step to
 * TurnHeading.
 */
#include "game/run/MovementController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/run/ForwardMovement.h"

namespace {

constexpr float kSideStepScale = 0.9f;
constexpr float kHeadingSideWeight = 0.5f;
constexpr float kHeadingTurnRate = 10.0f;   // interpolation factor per second
constexpr float kModelTurnRate = -8.0f;     // degrees per second about the heading's up
constexpr float kMinDirectionLength = 1e-6f;

// Component-wise interpolation, normalised, on the shorter arc so q and -q never cancel out.
glm::quat NormalizedLerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    const glm::quat q(from.w + t * (to.w - from.w), from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                      from.z + t * (to.z - from.z));
    // Blending components shortens the quaternion: halfway between two rotations 90 degrees apart
    // its length is about 0.92, so it must be scaled back to 1.
    return glm::normalize(q);
}

}  // namespace

void MovementController::Awake() {
    ClaimInstance();
    inputMovement = hl::Ref<InputMovement>(gameObject().GetComponent<InputMovement>());
}

void MovementController::Start() {
    if (const RemoteHandler* remote = RemoteHandler::instance.get()) speed = remote->GetMovementSpeed();
}

void MovementController::Update() {
    const GameManager* session = GameManager::instance.get();
    if (session == nullptr) return;
    const float dt = hl::Time::smoothDeltaTime();
    if (session->leftAndRightFree) HorizontalMove(dt);
    if (session->move)
        if (ForwardMovement* forward = ForwardMovement::instance.get()) forward->Move(dt);
}

void MovementController::HorizontalMove(float deltaTime) {
    InputMovement* input = inputMovement.get();
    const float steer = input != nullptr ? input->InputDeltaAsAngle().x : 0.0f;
    const float sideStep = steer * deltaTime * kSideStepScale;

    glm::vec3 local = transform().localPosition();
    // With steer 10 and 0.02 s the step is 0.18; from x = 1.6 that would give 1.78, so she stops
    // at 1.7.
    local.x = std::clamp(local.x + sideStep, -kMaxSideOffset, kMaxSideOffset);
    transform().SetLocalPosition(local);

    // The heading gets the step before clamping, so she still turns toward the edge while held at
    // it.
    TurnHeading(deltaTime, sideStep);
}

void MovementController::TurnHeading(float deltaTime, float sideStep) {
    hl::GameObject* heading = origin.get();
    if (heading == nullptr) return;
    const glm::vec3 f = transform().forward();
    // Both parts scale with frame time, so their ratio alone sets the angle: a side step of 0.084
    // gives x = 0.042, and 0.02 s at speed 2.1 facing straight along Z gives z = 0.042, a 45
    // degree heading.
    const glm::vec3 direction(sideStep * kHeadingSideWeight, 0.0f, f.z * deltaTime * speed);
    // A zero direction (frame time 0 while an ad holds the time scale at 0) has no
    // heading to look along: keep the current one.
    const float length = glm::length(direction);
    if (std::isfinite(length) && length > kMinDirectionLength) {
        const glm::quat target = hl::Transform::LookRotation(direction, glm::vec3(0, 1, 0));
        // A 0.02 s frame closes 0.2 of the gap; from 0.1 s up the clamp makes it land on the
        // target instead of overshooting.
        const float t = std::clamp(deltaTime * kHeadingTurnRate, 0.0f, 1.0f);
        heading->transform().SetRotation(NormalizedLerp(heading->transform().rotation(), target, t));
    }

    if (hl::GameObject* model = fashionDesignerModel.get()) {
        const glm::vec3 turn = heading->transform().up() * (kModelTurnRate * deltaTime);
        hl::Transform& t = model->transform();
        t.SetLocalRotation(t.localRotation() * hl::Transform::QuatFromEuler(turn));
    }
}
