#pragma once
#include <cstdint>
#include <span>

#include "engine/audio/SoundClip.h"

namespace hl {

// Wave shapes a tone can have; Noise is white noise from the synth's own generator.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a synthesised sound: a pitch glide from startHz to endHz over
// `seconds`, starting `at` seconds into the clip, with a linear attack and an
// exponential-looking release to silence at its end.
struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float at = 0.0f;         // start within the clip, seconds
    float seconds = 0.1f;    // length, seconds
    float gain = 0.5f;       // peak amplitude
    float attack = 0.005f;   // rise to the peak, seconds
};

// Builds sounds from tones at load time; nothing is read from files. The noise
// draws come from a generator seeded by `noiseSeed`, never the game's shared one,
// so the same tones always give the same samples.
class Synth {
public:
    static SoundClip Render(std::span<const Tone> tones, uint32_t noiseSeed = 1);
    // A music loop exactly `seconds` long, so its beat carries on across the seam; a
    // tone reaching past the end is cut there (give the loop's tones room to fade).
    static SoundClip RenderLoop(std::span<const Tone> tones, float seconds);
};

}  // namespace hl
