#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/WavWriter.h"

namespace hl {

// Mixes short effects and one looping music track into mono 16-bit samples. The
// frame loop calls Advance with each frame's unscaled time; the samples go to the
// recorder (--record-audio) and the speaker, whichever are open, so a headless
// recording holds exactly what a window would have played, frame for frame.
// While Audio is paused everything is silent and holds its place; while muted
// nothing plays at all. Nothing starts or stops with a step: a pause, a mute, an
// effect making room and a change of music each fade over a few milliseconds, and
// loud sums bend smoothly under full scale instead of clipping. Main thread only.
class Mixer {
public:
    static constexpr int kSampleRate = 22050;     // samples per second, mono
    static constexpr float kDuckedMusic = 0.4f;   // music's share of its gain while an effect sounds
    static constexpr int kMaxVoices = 16;         // the oldest effect makes room past this
    static constexpr int kMaxCopies = 3;          // copies of one clip sounding at once; the oldest makes room
    static constexpr int kFadeSamples = 110;      // ~5 ms: the ramp of a pause, a resume, a mute and an effect making room
    static constexpr int kMusicFadeSamples = kSampleRate / 20;  // 50 ms: the music left behind by a change fades out
    static constexpr float kLimiterKnee = 0.75f;  // sums above this bend toward full scale, never reaching it

    static constexpr int kBufferRoom = kSampleRate / 10;  // samples a frame's mix holds before its buffer grows

    static Mixer& Get();

    // Starts `clip` now at `gain`. Ignored while muted or paused: a sound asked for
    // under an open ad is not saved up for after it, nor is one asked for just as it opened.
    void Play(SoundClipPtr clip, float gain = 1.0f);
    // Loops `loop` at `gain` under the effects from its start; null stops the music.
    // The same clip again keeps playing where it is; the loop it replaces fades out.
    void SetMusic(SoundClipPtr loop, float gain);
    void SetMuted(bool muted);  // muting also ends what is playing
    bool muted() const { return muted_; }
    int voices() const;  // effects sounding now (not those fading out to make room)
    bool IsPlaying(const SoundClipPtr& clip) const;  // `clip` is among the effects sounding now (not yet played out)

    // Mixes the next `seconds` of sound and hands it to the outputs. Sample counts
    // follow the running total of time, so many short frames add up exactly.
    void Advance(double seconds);
    // Mixes `out.size()` samples into `out` (what Advance does, without the outputs).
    void Render(std::span<int16_t> out);

    // Writes everything mixed from now on to a .wav file; false with `error` if it cannot.
    bool StartRecording(const std::filesystem::path& path, std::string* error);
    void StopRecording() { recorder_.Close(); }
    // Plays through the default speaker; false with `error` if there is none.
    bool OpenDevice(std::string* error);
    void CloseDevice() { device_.Close(); }

    void Reset();  // back to a fresh mixer: no voices, music, mute, outputs or elapsed time

private:
    Mixer();

    static constexpr size_t kVoiceRoom = 2 * kMaxVoices;  // sounding voices and those fading out

    struct Voice {
        SoundClipPtr clip;
        size_t position = 0;
        float gain = 1.0f;
        int releaseLeft = -1;  // samples left of its fade-out once it makes room; -1 while it sounds
        bool sounding() const { return releaseLeft < 0; }
    };
    struct Loop {
        SoundClipPtr clip;
        size_t position = 0;
        float Next();  // the loop's next sample, wrapping at its end
    };
    void MakeRoomFor(const SoundClipPtr& clip);
    void Release(Voice& voice) { voice.releaseLeft = kFadeSamples; }
    void DropUnheard();  // the effects that have not sounded yet
    float NextEffectsSample(bool closing);
    float NextMusicSample(bool effectsSounding);
    float NextOutgoingMusicSample();
    static float Limit(float mixed);

    std::vector<Voice> voices_;
    Loop music_;
    Loop outgoingMusic_;         // the loop a change replaced, fading out
    float outgoingLevel_ = 0.0f;  // its gain as the change came
    int outgoingLeft_ = 0;       // samples left of its fade
    float musicGain_ = 0.0f;
    float musicLevel_ = 0.0f;  // the music's gain now, easing toward its ducked or full target
    int gate_ = kFadeSamples;  // the whole mix's gain in steps of 1/kFadeSamples: ramps to 0 under a pause or a mute
    int16_t lastOut_ = 0;      // the sample mixed last
    bool muted_ = false;
    double elapsed_ = 0.0;     // seconds advanced so far
    int64_t samplesMade_ = 0;  // samples handed out so far
    std::vector<int16_t> buffer_;
    WavWriter recorder_;
    AudioDevice device_;
};

}  // namespace hl
