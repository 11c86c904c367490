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
    voices_.reserve(kMaxVoices);
    buffer_.reserve(kBufferRoom);
}

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}

void Mixer::Play(SoundClipPtr clip, float gain) {
    if (muted_ || Audio::paused() || !clip || clip->samples.empty()) return;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({std::move(clip), 0, gain});
}

bool Mixer::IsPlaying(const SoundClipPtr& clip) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == clip; });
}

void Mixer::SetMusic(SoundClipPtr loop, float gain) {
    musicGain_ = gain;
    if (loop == music_) return;
    music_ = loop && !loop->samples.empty() ? std::move(loop) : nullptr;
    musicPosition_ = 0;
}

void Mixer::SetMuted(bool muted) {
    muted_ = muted;
    if (muted_) voices_.clear();
}

void Mixer::Advance(double seconds) {
    elapsed_ += std::max(seconds, 0.0);
    const int64_t due = std::llround(elapsed_ * kSampleRate);
    if (due <= samplesMade_) return;
    buffer_.resize(static_cast<size_t>(due - samplesMade_));
    samplesMade_ = due;
    Render(buffer_);
    recorder_.Write(buffer_);
    device_.Queue(buffer_, kMaxDeviceLead);
}

void Mixer::Render(std::span<int16_t> out) {
    if (muted_ || Audio::paused()) {
        std::fill(out.begin(), out.end(), int16_t{0});
        return;
    }
    for (int16_t& sample : out) {
        const bool effectsSounding = !voices_.empty();
        const float mixed = NextEffectsSample() + NextMusicSample(effectsSounding);
        sample = static_cast<int16_t>(std::lround(std::clamp(mixed, -1.0f, 1.0f) * 32767.0f));
    }
}

float Mixer::NextEffectsSample() {
    float sum = 0.0f;
    for (Voice& v : voices_) sum += v.clip->samples[v.position++] * v.gain;
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
    return sum;
}

float Mixer::NextMusicSample(bool effectsSounding) {
    if (!music_) return 0.0f;
    const float target = musicGain_ * (effectsSounding ? kDuckedMusic : 1.0f);
    musicLevel_ += (target - musicLevel_) * kDuckEase;
    const float sample = music_->samples[musicPosition_] * musicLevel_;
    musicPosition_ = (musicPosition_ + 1) % music_->samples.size();
    return sample;
}

bool Mixer::StartRecording(const std::filesystem::path& path, std::string* error) {
    return recorder_.Open(path, kSampleRate, error);
}

bool Mixer::OpenDevice(std::string* error) { return device_.Open(kSampleRate, error); }

void Mixer::Reset() {
    voices_.clear();
    music_ = nullptr;
    musicPosition_ = 0;
    musicGain_ = musicLevel_ = 0.0f;
    muted_ = false;
    elapsed_ = 0.0;
    samplesMade_ = 0;
    recorder_.Close();
    device_.Close();
}

}  // namespace hl
