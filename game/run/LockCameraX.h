#pragma once
#include "engine/render/CameraExtension.h"

// Pins its virtual camera's sideways position, so the view stays on the track's
// centre line while the runner steers; the aim still follows her.
class LockCameraX : public hl::CameraExtension {
public:
    float m_XPosition = 0.0f;  // world X of the camera

    void PostPipelineStage(hl::VirtualCamera& camera, Stage stage, hl::CameraPose& pose, float deltaTime) override;
};
