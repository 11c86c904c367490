/*
 * Moves a camera to the pose of the winning virtual camera, easing over a set time when the winner
 * changes. One system, installed by the first brain to awake, steps every active brain after
 * LateUpdate. A step chooses the view, records the start of a blend if the choice is new, updates
 * the views' poses, then applies the target pose, a straight blend or a swing about the shared aim
 * target.
 */
#include "engine/render/CameraBrain.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

constexpr float kMinSwingRadius = 1e-3f;  // world units: a camera this close to the aim point blends straight

// Flat at both ends, so a blend starts and stops gently: 0.25 gives 0.156, 0.5 gives 0.5.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
    return CameraPose{glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
                      glm::mix(a.fieldOfView, b.fieldOfView, t)};
}

void InstallRig() {
    static bool installed = false;
    // The system already visits every brain, so a second one would step each brain twice a frame
    // and run blends at double speed.
    if (installed) return;
    installed = true;
    World::Get().AddSystem(World::Phase::AfterLateUpdate, "camera rig", [] {
        World::Get().ForEachObjectOfType<CameraBrain>([](CameraBrain& brain) {
            if (brain.isActiveAndEnabled()) brain.Step(Time::deltaTime());
        });
    });
}

}  // namespace

void CameraBrain::Awake() { InstallRig(); }

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    World::Get().ForEachObjectOfType<VirtualCamera>([&best](VirtualCamera& v) {
        if (!v.isActiveAndEnabled()) return;
        if (!best || v.priority > best->priority || (v.priority == best->priority && v.enableOrder() > best->enableOrder()))
            best = &v;
    });
    return best;
}

void CameraBrain::Apply(Camera* camera, const CameraPose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (camera) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Step(float deltaTime) {
    Camera* camera = gameObject().GetComponent<Camera>();
    VirtualCamera* chosen = ChooseLive();
    if (chosen == nullptr) {
        // With no view the camera stays where it is. The blend fields are kept, so a blend cut
        // short here still counts as running when a view returns.
        live_.reset();
        return;
    }
    if (live_.get() != chosen) {
        const VirtualCamera* old = live_.get();
        const bool hadLive = old != nullptr || isBlending();
        // Starts from where the camera is now, not from the old view's pose, so a switch in
        // mid-blend does not jump.
        blendFrom_ = CameraPose{transform().position(), transform().rotation(),
                                camera ? camera->fieldOfView : chosen->fieldOfView};
        blendElapsed_ = 0.0f;
        blendDuration_ = hadLive ? defaultBlend : 0.0f;
        const GameObject* aimed = chosen->lookAt.get();
        swing_ = aimed && old && old->lookAt.get() == aimed;
        if (swing_) {
            swingFromAimOffset_ = old->lookAtOffset;
            swingFromOffset_ = blendFrom_.position - (aimed->transform().position() + swingFromAimOffset_);
        }
        live_ = Ref<VirtualCamera>(chosen);
    }
    // The chosen view is left out because it is updated just below; otherwise it would advance by
    // deltaTime twice.
    World::Get().ForEachObjectOfType<VirtualCamera>([chosen, deltaTime](VirtualCamera& v) {
        if (v.isActiveAndEnabled() && &v != chosen) v.UpdatePose(deltaTime);
    });
    const CameraPose target = chosen->UpdatePose(deltaTime);
    if (!isBlending()) {
        Apply(camera, target);
        return;
    }
    // Time is added before use, so the switch frame already moves: 0.1 s into a 0.5 s blend, t is
    // 0.2 and eased 0.104.
    blendElapsed_ += deltaTime;
    const float t = blendDuration_ > 0.0f ? glm::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    const float eased = EaseInOut(t);
    // lookAt is tested again because it may have been cleared since the blend began; the straight
    // blend needs no target.
    Apply(camera, swing_ && chosen->lookAt ? Swing(*chosen, target, eased) : Blend(blendFrom_, target, eased));
}

CameraPose CameraBrain::Swing(const VirtualCamera& live, const CameraPose& target, float t) const {
    const glm::vec3 at = live.lookAt->transform().position();
    // The aim point holds near the old view's until the camera is most of the way round: from
    // the target's side, an aim point already out ahead of it would leave it at the frame's edge.
    const glm::vec3 aim = glm::mix(at + swingFromAimOffset_, at + live.lookAtOffset, t * t * t);
    const glm::vec3 to = target.position - (at + live.lookAtOffset);
    const float fromLength = glm::length(swingFromOffset_), toLength = glm::length(to);
    if (fromLength < kMinSwingRadius || toLength < kMinSwingRadius) return Blend(blendFrom_, target, t);
    // Round the vertical through the aim point the shorter way, rising or sinking as it goes:
    // never over the top, where the view would roll.
    const auto yaw = [](const glm::vec3& v) { return std::atan2(v.x, v.z); };
    const auto pitch = [](const glm::vec3& v, float length) { return std::asin(glm::clamp(v.y / length, -1.0f, 1.0f)); };
    float turn = yaw(to) - yaw(swingFromOffset_);
    // Each yaw lies within half a turn of zero, so one correction is enough: from 170 to -170
    // degrees the turn is -340, which becomes 20.
    if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
    if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
    const float heading = yaw(swingFromOffset_) + turn * t;
    const float rise = glm::mix(pitch(swingFromOffset_, fromLength), pitch(to, toLength), t);
    const glm::vec3 direction{std::cos(rise) * std::sin(heading), std::sin(rise), std::cos(rise) * std::cos(heading)};
    CameraPose pose;
    // At t = 1 this is exactly the target position. At t = 0 it is the starting position, carried
    // along if the aim target has moved since.
    pose.position = aim + direction * glm::mix(fromLength, toLength, t);
    pose.rotation = Transform::LookRotation(aim - pose.position);
    pose.fieldOfView = glm::mix(blendFrom_.fieldOfView, target.fieldOfView, t);
    return pose;
}

}  // namespace hl
