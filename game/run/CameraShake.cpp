#include "game/run/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace {

// Two unrelated wobble rates, so the shake does not read as a straight line.
constexpr float kSideRate = 47.0f;  // radians per second
constexpr float kUpRate = 61.0f;

}  // namespace

void CameraShake::Shake(float amplitude, float seconds) {
    amplitude_ = amplitude;
    duration_ = std::max(seconds, 1e-3f);
    left_ = duration_;
}

void CameraShake::PostPipelineStage(hl::VirtualCamera& /*camera*/, Stage stage, hl::CameraPose& pose, float deltaTime) {
    if (stage != Stage::Finalize || left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - deltaTime);
    const float t = duration_ - left_;
    const float strength = amplitude_ * (left_ / duration_);
    const glm::vec3 right = pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    pose.position += strength * (std::sin(t * kSideRate) * right + std::sin(t * kUpRate + 1.0f) * up);
}
