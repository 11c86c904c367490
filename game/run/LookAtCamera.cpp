/*
 * Re-aims its object at the cached main camera each frame, and leaves the rotation alone when
 * there is none.
 */
#include "game/run/LookAtCamera.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"

void LookAtCamera::Update() {
    if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = hl::Camera::main();
    if (const hl::Camera* camera = camera_.get()) transform().LookAt(camera->transform().position());
}
