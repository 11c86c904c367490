#include "game/run/LookAtCamera.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"

void LookAtCamera::Update() {
    if (const hl::Camera* camera = hl::Camera::main()) transform().LookAt(camera->transform().position());
}
