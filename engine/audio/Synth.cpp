/*
 * Adds each tone of a list into a zeroed mono buffer, then clamps the sum to [-1, 1]. The two
 * public calls differ in how they choose the buffer's length and the noise seed; the mixing is
 * shared. One noise generator serves the whole list, so adding or reordering noise tones changes
 * the samples of those after them.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Mixer.h"

namespace hl {
namespace {

// A tiny xorshift generator for noise: the game's shared random must not move.
class NoiseSource {
public:
    // Xorshift can never leave zero, so a zero seed is swapped for a nonzero constant.
    explicit NoiseSource(uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

float Shape(Wave wave, double phase, NoiseSource& noise) {
    // Phase counts whole cycles and only its fraction matters: 2.75 is read as 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;  // squares sound louder; kept level with the others
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Saw: return static_cast<float>(2.0 * p - 1.0) * 0.8f;
        case Wave::Noise: return noise.Next();
    }
    return 0.0f;
}

// Attack up to 1, then a squared fall to 0 at the tone's end (no click at either end).
float Envelope(float t, const Tone& tone) {
    // With an attack of 0 this is never taken, as t starts at 0, so nothing divides by zero.
    if (t < tone.attack) return t / tone.attack;
    const float rest = std::max(tone.seconds - tone.attack, 1e-6f);
    const float left = 1.0f - (t - tone.attack) / rest;
    return left * left;
}

void AddTone(const Tone& tone, std::vector<float>& out, NoiseSource& noise) {
    const int rate = Mixer::kSampleRate;
    const size_t first = static_cast<size_t>(std::lround(tone.at * rate));
    // A start that rounds below zero wraps to a huge index, so that tone is dropped whole.
    if (first >= out.size()) return;
    const size_t count = std::min(static_cast<size_t>(std::lround(tone.seconds * rate)), out.size() - first);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = tone.startHz + (tone.endHz - tone.startHz) * (t / tone.seconds);
        out[first + i] += tone.gain * Envelope(t, tone) * Shape(tone.wave, phase, noise);
        // Adding up per-sample steps keeps the wave continuous while hz glides; hz * t would bend
        // the pitch wrongly.
        phase += hz / rate;
    }
}

SoundClip RenderSamples(std::span<const Tone> tones, uint32_t noiseSeed, size_t sampleCount) {
    SoundClip clip;
    clip.samples.assign(sampleCount, 0.0f);
    NoiseSource noise(noiseSeed);
    for (const Tone& tone : tones)
        if (tone.seconds > 0.0f) AddTone(tone, clip.samples, noise);
    for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

}  // namespace

double SoundClip::seconds() const { return static_cast<double>(samples.size()) / Mixer::kSampleRate; }

SoundClip Synth::Render(std::span<const Tone> tones, uint32_t noiseSeed) {
    float end = 0.0f;
    for (const Tone& tone : tones) end = std::max(end, tone.at + tone.seconds);
    // An empty list leaves end at 0 and gives one silent sample.
    return RenderSamples(tones, noiseSeed, static_cast<size_t>(std::lround(end * Mixer::kSampleRate)) + 1);
}

SoundClip Synth::RenderLoop(std::span<const Tone> tones, float seconds) {
    return RenderSamples(tones, 1, static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * Mixer::kSampleRate)));
}

}  // namespace hl
