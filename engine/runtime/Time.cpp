/*
 * Advances the static frame clock, turning each raw frame length into clamped real time and scaled
 * game time.
 */
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace hl {

void Time::SetTimeScale(float scale) { timeScale_ = (std::isnan(scale) || scale < 0.0f) ? 0.0f : scale; }

void Time::BeginFrame(float unscaledDelta) {
    const float real = std::clamp(std::isfinite(unscaledDelta) ? unscaledDelta : 0.0f, 0.0f, kMaximumDeltaTime);
    ++frameCount_;
    unscaledDeltaTime_ = real;
    deltaTime_ = real * timeScale_;
    unscaledTime_ += real;
    time_ += deltaTime_;
    // The first frame seeds the average; later ones move it a fifth of the way, so 0.010 followed
    // by 0.020 gives 0.012.
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothing;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    targetFrameRate_ = -1;
}

}  // namespace hl
