#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Pose.h"

namespace hl {

// A named motion that gives a pose for any moment. Clips are procedural: the
// character content writes them as functions of time.
class AnimationClip {
public:
    using Sampler = std::function<void(float time, Pose& out)>;  // time in seconds, 0..length

    // `length` seconds (> 0); a looping clip repeats, a one-shot clip holds its last pose.
    AnimationClip(std::string name, float length, bool loop, Sampler sampler);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return loop_; }

    // The pose `time` seconds after the clip began (wrapped when looping, held at the end otherwise).
    void Sample(float time, Pose& out) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    Sampler sampler_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace hl
