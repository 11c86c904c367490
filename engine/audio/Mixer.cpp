#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
constexpr float kDuckEase = 0.0015f;                     // per-sample share the music's level moves toward its target
constexpr uint32_t kMaxDeviceLead = Mixer::kSampleRate / 6;  // at most ~170 ms queued ahead of the picture
// A launch ends with the recording complete and the speaker let go.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, [] { Mixer::Get().Reset(); });
}  // namespace

// Room for every voice and a long frame's samples from the start: mixing in play allocates nothing.
Mixer::Mixer() {
    voices_.reserve(kVoiceRoom);
    buffer_.reserve(kBufferRoom);
}

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}

void Mixer::Play(SoundClipPtr clip, float gain) {
    if (muted_ || Audio::paused() || !clip || clip->samples.empty()) return;
    MakeRoomFor(clip);
    voices_.push_back({std::move(clip), 0, gain});
}

// One cue asked for every frame (a burst of coins) keeps a few copies, not a pile that
// sums past full scale; past the voice limit the oldest effect fades. A voice that
// makes room fades out rather than stopping mid-wave, so the list holds those too.
void Mixer::MakeRoomFor(const SoundClipPtr& clip) {
    auto oldest = [&](bool sameClip) {
        return std::find_if(voices_.begin(), voices_.end(),
                            [&](const Voice& v) { return v.sounding() && (!sameClip || v.clip == clip); });
    };
    const auto copies = std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sounding() && v.clip == clip; });
    if (copies >= kMaxCopies) Release(*oldest(true));
    if (voices() >= kMaxVoices) Release(*oldest(false));
    if (voices_.size() < kVoiceRoom) return;
    // Full of fading voices: the one nearest silence goes at once.
    const auto fadeLeft = [](const Voice& v) { return v.sounding() ? kFadeSamples + 1 : v.releaseLeft; };
    voices_.erase(std::min_element(voices_.begin(), voices_.end(),
                                   [&](const Voice& a, const Voice& b) { return fadeLeft(a) < fadeLeft(b); }));
}

int Mixer::voices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sounding(); }));
}

bool Mixer::IsPlaying(const SoundClipPtr& clip) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sounding() && v.clip == clip; });
}

void Mixer::SetMusic(SoundClipPtr loop, float gain) {
    musicGain_ = gain;
    if (loop && loop->samples.empty()) loop = nullptr;
    if (loop == music_.clip) return;
    if (gate_ == 0) {
        outgoingMusic_ = {};  // nothing is heard under a mute or a pause: the old loop has nothing to fade
    } else if (music_.clip) {
        outgoingMusic_ = music_;
        outgoingLevel_ = musicLevel_;
        outgoingLeft_ = kMusicFadeSamples;
    }
    music_ = {std::move(loop), 0};
}

void Mixer::SetMuted(bool muted) {
    muted_ = muted;
    if (muted_)
        for (Voice& v : voices_)
            if (v.sounding()) Release(v);
}

void Mixer::Advance(double seconds) {
    elapsed_ += std::max(seconds, 0.0);
    // Rounding the total rather than each frame keeps errors from piling up: two frames of 1/64 s
    // reach 344.53 and 689.06 samples, so they make 345 and then 344.
    const int64_t due = std::llround(elapsed_ * kSampleRate);
    if (due <= samplesMade_) return;
    buffer_.resize(static_cast<size_t>(due - samplesMade_));
    samplesMade_ = due;
    Render(buffer_);
    recorder_.Write(buffer_);
    device_.Queue(buffer_, kMaxDeviceLead);
}

// Once the gate has closed under a pause or a mute, every voice and the music hold their place.
// A gate closing on silence shuts at once: nothing was heard, so nothing needs to fade. A cue
// started in the frame an ad opens stays unheard, and is dropped when the gate opens again.
void Mixer::Render(std::span<int16_t> out) {
    const bool hold = muted_ || Audio::paused();
    for (int16_t& sample : out) {
        if (hold && lastOut_ == 0) gate_ = 0;
        if (!hold && gate_ == 0) DropUnheard();
        gate_ = hold ? std::max(gate_ - 1, 0) : std::min(gate_ + 1, kFadeSamples);
        if (gate_ == 0) {
            sample = lastOut_ = 0;
            continue;
        }
        const bool effectsSounding = !voices_.empty();
        const float mixed = NextEffectsSample(hold) + NextMusicSample(effectsSounding) + NextOutgoingMusicSample();
        const float gated = mixed * static_cast<float>(gate_) / kFadeSamples;
        sample = lastOut_ = static_cast<int16_t>(std::lround(Limit(gated) * 32767.0f));
    }
}

// An effect asked for just as an ad opened never sounded: played after the ad it would
// come at the wrong moment (the needle's clank five seconds after the needle stopped).
void Mixer::DropUnheard() {
    std::erase_if(voices_, [](const Voice& v) { return v.position == 0; });
}

// While the gate closes, an effect that has not sounded yet waits for it to open again.
float Mixer::NextEffectsSample(bool closing) {
    float sum = 0.0f;
    for (Voice& v : voices_) {
        if (closing && v.position == 0) continue;
        float s = v.clip->samples[v.position++] * v.gain;
        if (!v.sounding()) s *= static_cast<float>(--v.releaseLeft) / kFadeSamples;
        sum += s;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples.size() || v.releaseLeft == 0; });
    return sum;
}

float Mixer::NextMusicSample(bool effectsSounding) {
    if (!music_.clip) return 0.0f;
    const float target = musicGain_ * (effectsSounding ? kDuckedMusic : 1.0f);
    musicLevel_ += (target - musicLevel_) * kDuckEase;
    return music_.Next() * musicLevel_;
}

float Mixer::NextOutgoingMusicSample() {
    if (!outgoingMusic_.clip) return 0.0f;
    --outgoingLeft_;
    const float sample = outgoingMusic_.Next() * outgoingLevel_ * static_cast<float>(outgoingLeft_) / kMusicFadeSamples;
    if (outgoingLeft_ <= 0) outgoingMusic_ = {};
    return sample;
}

float Mixer::Loop::Next() {
    const float sample = clip->samples[position];
    position = (position + 1) % clip->samples.size();
    return sample;
}

// Identity up to the knee, then a tanh bend that meets full scale only in the limit: the
// slope stays continuous, so a loud moment thickens instead of crackling.
float Mixer::Limit(float mixed) {
    const float size = std::abs(mixed);
    if (size <= kLimiterKnee) return mixed;
    constexpr float kRoom = 1.0f - kLimiterKnee;
    return std::copysign(kLimiterKnee + kRoom * std::tanh((size - kLimiterKnee) / kRoom), mixed);
}

bool Mixer::StartRecording(const std::filesystem::path& path, std::string* error) {
    return recorder_.Open(path, kSampleRate, error);
}

bool Mixer::OpenDevice(std::string* error) { return device_.Open(kSampleRate, error); }

void Mixer::Reset() {
    voices_.clear();
    music_ = outgoingMusic_ = {};
    outgoingLevel_ = 0.0f;
    outgoingLeft_ = 0;
    musicGain_ = musicLevel_ = 0.0f;
    gate_ = kFadeSamples;
    lastOut_ = 0;
    muted_ = false;
    elapsed_ = 0.0;
    samplesMade_ = 0;
    recorder_.Close();
    device_.Close();
}

}  // namespace hl
