/*
 * Brings any requested time into the clip's range before handing it to the sampler, so samplers
 * need no range checks.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {
constexpr float kShortestClip = 1e-3f;  // seconds; guards the wrap against a zero length
}

AnimationClip::AnimationClip(std::string name, float length, bool loop, Sampler sampler)
    : name_(std::move(name)),
      length_(std::isfinite(length) ? std::max(length, kShortestClip) : kShortestClip),
      loop_(loop),
      sampler_(std::move(sampler)) {}

void AnimationClip::Sample(float time, Pose& out) const {
    // A clip without a sampler leaves `out` as it was.
    if (!sampler_) return;
    float t = std::isfinite(time) ? std::max(time, 0.0f) : 0.0f;
    // With length 2, time 5 samples at 1 when looping and at 2 otherwise.
    t = loop_ ? std::fmod(t, length_) : std::min(t, length_);
    sampler_(t, out);
}

}  // namespace hl
