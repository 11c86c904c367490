#pragma once
#include "engine/render/CameraExtension.h"

// A short shake of its virtual camera: the finished pose is nudged sideways and up
// by a wobble that dies away. The look only; nothing reads the shaken pose back.
class CameraShake : public hl::CameraExtension {
public:
    // Starts (or restarts) a shake of up to `amplitude` world units lasting `seconds` of game time.
    void Shake(float amplitude, float seconds);
    bool shaking() const { return left_ > 0.0f; }

    void PostPipelineStage(hl::VirtualCamera& camera, Stage stage, hl::CameraPose& pose, float deltaTime) override;

private:
    float amplitude_ = 0.0f;
    float duration_ = 0.0f;
    float left_ = 0.0f;  // game seconds of shake still to come
};
