#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/Sfx.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

namespace hl::test {

// While one lives, the game's sound is mixed at the end of every World frame, as the
// headless loop mixes it, and recorded to a .wav; it keeps the sample each frame
// starts at, so a test can tell in which frame a sound began. Sounds are the game's
// own (Sfx::Load), the stage's music left out so effects stand alone. Made inside a
// case that starts as a fresh launch, so the mixer is idle and audio is not paused.
class SoundFrames {
public:
    SoundFrames() {
        Sfx::Load(false);
        Install();
        Current() = this;
        EXPECT_TRUE(Mixer::Get().StartRecording(wav_, nullptr));
    }
    ~SoundFrames() {
        Current() = nullptr;
        Mixer::Get().StopRecording();  // before its folder goes
    }
    SoundFrames(const SoundFrames&) = delete;
    SoundFrames& operator=(const SoundFrames&) = delete;

    size_t frames() const { return starts_.size(); }  // frames mixed so far
    // Whether the cue's effect is sounding (started and not yet played out).
    static bool Sounding(SfxCue cue) { return Mixer::Get().IsPlaying(Sfx::Clip(cue)); }

    // What was mixed, read back (ends the recording).
    WavFile Recording() {
        Mixer::Get().StopRecording();
        std::optional<WavFile> file = WavFile::Read(wav_);
        EXPECT_TRUE(file);
        return file.value_or(WavFile{});
    }
    // The first sound after silence starts within one frame of frame `event` (counted
    // from 0 in mixing order): not before the frame ahead of it, and before the one after it.
    ::testing::AssertionResult SoundStartsWithinAFrameOf(size_t event) {
        const WavFile file = Recording();
        if (event >= starts_.size()) return ::testing::AssertionFailure() << "frame " << event << " was never mixed";
        const size_t from = starts_[event > 0 ? event - 1 : 0];
        const size_t to = event + 1 < starts_.size() ? starts_[event + 1] : file.samples.size();
        const std::optional<size_t> onset = file.FirstSound(0, kAudible);
        if (!onset) return ::testing::AssertionFailure() << "no sound at all";
        if (*onset < from || *onset >= to)
            return ::testing::AssertionFailure() << "the sound starts at sample " << *onset << ", frame " << FrameOf(*onset)
                                                 << ", not by frame " << event;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Silent() {
        const std::optional<size_t> onset = Recording().FirstSound();
        if (onset) return ::testing::AssertionFailure() << "sound at sample " << *onset << ", frame " << FrameOf(*onset);
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr int kAudible = 50;  // sample size that counts as sound, not rounding

    static SoundFrames*& Current() {
        static SoundFrames* current = nullptr;
        return current;
    }
    // One system for the process (systems outlive World resets); it mixes for the live recorder.
    static void Install() {
        static bool installed = false;
        if (installed) return;
        World::Get().AddSystem(World::Phase::EndOfFrame, "test sound mixing", [] {
            if (SoundFrames* s = Current()) s->Mix();
        });
        installed = true;
    }
    void Mix() {
        starts_.push_back(next_);
        elapsed_ += Time::unscaledDeltaTime();
        next_ = static_cast<size_t>(std::llround(elapsed_ * Mixer::kSampleRate));
        Mixer::Get().Advance(Time::unscaledDeltaTime());
    }
    size_t FrameOf(size_t sample) const {
        size_t frame = 0;
        while (frame + 1 < starts_.size() && starts_[frame + 1] <= sample) ++frame;
        return frame;
    }

    TempDir dir_;
    std::filesystem::path wav_ = dir_ / "sound.wav";
    std::vector<size_t> starts_;  // first sample of each mixed frame
    size_t next_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace hl::test
