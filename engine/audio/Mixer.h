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
// nothing plays at all. Main thread only.
class Mixer {
public:
    static constexpr int kSampleRate = 22050;     // samples per second, mono
    static constexpr float kDuckedMusic = 0.4f;   // music's share of its gain while an effect sounds
    static constexpr int kMaxVoices = 16;         // the oldest effect makes room past this

    static constexpr int kBufferRoom = kSampleRate / 10;  // samples a frame's mix holds before its buffer grows

    static Mixer& Get();

    // Starts `clip` now at `gain`. Ignored while muted or paused: a sound asked for
    // under an open ad is not saved up for after it.
    void Play(SoundClipPtr clip, float gain = 1.0f);
    // Loops `loop` at `gain` under the effects from its start; null stops the music.
    // The same clip again keeps playing where it is.
    void SetMusic(SoundClipPtr loop, float gain);
    void SetMuted(bool muted);  // muting also ends what is playing
    bool muted() const { return muted_; }
    int voices() const { return static_cast<int>(voices_.size()); }  // effects sounding now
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

    struct Voice {
        SoundClipPtr clip;
        size_t position = 0;
        float gain = 1.0f;
    };
    float NextEffectsSample();
    float NextMusicSample(bool effectsSounding);

    std::vector<Voice> voices_;
    SoundClipPtr music_;
    size_t musicPosition_ = 0;
    float musicGain_ = 0.0f;
    float musicLevel_ = 0.0f;  // the music's gain now, easing toward its ducked or full target
    bool muted_ = false;
    double elapsed_ = 0.0;     // seconds advanced so far
    int64_t samplesMade_ = 0;  // samples handed out so far
    std::vector<int16_t> buffer_;
    WavWriter recorder_;
    AudioDevice device_;
};

}  // namespace hl
