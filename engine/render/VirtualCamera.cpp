/*
 * Computes a view's pose in a fixed order: position, then rotation, then a final stage, with the
 * object's enabled camera extensions free to alter the shared pose after each. UpdatePose keeps
 * the result and writes position and rotation back to the Transform.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/CameraExtension.h"

namespace hl {
namespace {

uint64_t gEnableCounter = 0;

void RunExtensions(VirtualCamera& vcam, CameraExtension::Stage stage, CameraPose& pose, float dt) {
    for (const auto& c : vcam.gameObject().components())
        if (auto* e = dynamic_cast<CameraExtension*>(c.get()); e && !c->destroyRequested() && e->isActiveAndEnabled())
            e->PostPipelineStage(vcam, stage, pose, dt);
}

}  // namespace

// Incremented before use, so the first view enabled gets 1 and 0 means never enabled.
void VirtualCamera::OnEnable() { enableOrder_ = ++gEnableCounter; }

CameraPose VirtualCamera::UpdatePose(float deltaTime) {
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    const GameObject* followTarget = follow.get();
    pose.position = followTarget ? followTarget->transform().position() + followOffset : transform().position();
    RunExtensions(*this, CameraExtension::Stage::Body, pose, deltaTime);

    pose.rotation = transform().rotation();
    if (const GameObject* aimTarget = lookAt.get()) {
        // Aims from the position the Body extensions left, which is why they run first.
        const glm::vec3 toTarget = aimTarget->transform().position() + lookAtOffset - pose.position;
        // Within about 0.00001 units of the target there is no usable direction, so the object's
        // own rotation stays.
        if (glm::dot(toTarget, toTarget) > 1e-10f) pose.rotation = Transform::LookRotation(toTarget);
    }
    RunExtensions(*this, CameraExtension::Stage::Aim, pose, deltaTime);
    RunExtensions(*this, CameraExtension::Stage::Finalize, pose, deltaTime);

    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    pose_ = pose;
    return pose;
}

}  // namespace hl
