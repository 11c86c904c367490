/*
 * Moves a camera each frame to the pose of the virtual camera that wins on priority. The first
 * brain to wake registers one shared system, which steps the enabled brains after LateUpdate. A
 * step chooses the live view, starts a blend if it changed, updates the poses and writes the
 * result to the transform.
 */
#include "engine/render/CameraBrain.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
    return CameraPose{glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
                      glm::mix(a.fieldOfView, b.fieldOfView, t)};
}

void InstallRig() {
    static bool installed = false;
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
        live_.reset();
        return;
    }
    if (live_.get() != chosen) {
        // live_ can be empty in mid-blend if its view went away; the next view then still eases
        // in.
        const bool hadLive = live_.get() != nullptr || isBlending();
        // Starting from where the camera is now, not from the old view's pose, avoids a jump when
        // the view changes in mid-blend.
        blendFrom_ = CameraPose{transform().position(), transform().rotation(),
                                camera ? camera->fieldOfView : chosen->fieldOfView};
        blendElapsed_ = 0.0f;
        blendDuration_ = hadLive ? defaultBlend : 0.0f;
        live_ = Ref<VirtualCamera>(chosen);
    }
    // The views that are not live keep updating too, so their poses are current when one is
    // chosen.
    World::Get().ForEachObjectOfType<VirtualCamera>([chosen, deltaTime](VirtualCamera& v) {
        if (v.isActiveAndEnabled() && &v != chosen) v.UpdatePose(deltaTime);
    });
    const CameraPose target = chosen->UpdatePose(deltaTime);
    if (!isBlending()) {
        Apply(camera, target);
        return;
    }
    blendElapsed_ += deltaTime;
    // With a blend of 0.5 s, 0.125 s in gives t = 0.25, which EaseInOut turns into about 0.156.
    const float t = blendDuration_ > 0.0f ? glm::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    Apply(camera, Blend(blendFrom_, target, EaseInOut(t)));
}

}  // namespace hl
