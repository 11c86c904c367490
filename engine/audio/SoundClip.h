#pragma once
#include <memory>
#include <vector>

namespace hl {

// A short mono sound, ready to mix: samples in [-1, 1] at Mixer::kSampleRate.
struct SoundClip {
    std::vector<float> samples;

    double seconds() const;  // length in seconds
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;  // voices keep their clip alive while they play

}  // namespace hl
