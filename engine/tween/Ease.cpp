/*
 * Turns a clamped time fraction into an eased one with pure functions that hold no state.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kElasticFrequency = 2.0f * kPi / 3.0f;  // one ring every 0.3 of the duration
constexpr float kElasticDecay = 10.0f;                   // amplitude halves every 0.1 of the duration

float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    // At 1 the formula would still leave 0.5 / 1024, about 0.0005, of ringing. Inside the range it
    // can exceed 1: t = 0.15 gives about 1.354.
    if (t >= 1.0f) return 1.0f;
    return std::exp2(-kElasticDecay * t) * std::sin((t * 10.0f - 0.75f) * kElasticFrequency) + 1.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutSine: return t >= 1.0f ? 1.0f : -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutElastic: return OutElastic(t);
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

}  // namespace hl
