#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/runtime/HeapCounter.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

using hl::Mixer;
using hl::SoundClip;
using hl::SoundClipPtr;

namespace {

SoundClipPtr Constant(float value, size_t samples) { return std::make_shared<SoundClip>(SoundClip{std::vector<float>(samples, value)}); }

// A clip whose sample i is i / 1000: where it stands shows in every sample.
SoundClipPtr Ramp(size_t samples) {
    auto clip = std::make_shared<SoundClip>();
    for (size_t i = 0; i < samples; ++i) clip->samples.push_back(static_cast<float>(i) / 1000.0f);
    return clip;
}

// A clip that swells from silence to `level` over its first 220 samples and holds there:
// its own start is smooth, so any step in the output is the mixer's doing.
SoundClipPtr Swell(float level, size_t samples) {
    auto clip = std::make_shared<SoundClip>();
    for (size_t i = 0; i < samples; ++i) clip->samples.push_back(level * std::min(1.0f, static_cast<float>(i) / 220.0f));
    return clip;
}

// Full scale is 32767, so 1.0 just fits; a larger value would not fit in 16 bits.
int16_t Pcm(float value) { return static_cast<int16_t>(std::lround(value * 32767.0f)); }

// The largest step between neighbouring samples.
int LargestStep(const std::vector<int16_t>& s) {
    int largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}

class MixerTest : public hl::test::FreshProcess {
protected:
    static std::vector<int16_t> Render(size_t n) {
        std::vector<int16_t> out(n, 123);
        Mixer::Get().Render(out);
        return out;
    }
    Mixer& mixer = Mixer::Get();
};

TEST_F(MixerTest, AnEffectSoundsFromTheFirstSampleAfterPlayAndEndsWithItsClip) {
    mixer.Play(Ramp(100), 1.0f);
    const std::vector<int16_t> out = Render(150);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], Pcm(0.001f));
    // Sample 99 is the clip's last. The voice is gone once the render has run past it.
    EXPECT_EQ(out[99], Pcm(0.099f));
    EXPECT_EQ(out[100], 0);
    EXPECT_EQ(mixer.voices(), 0);
}

// Quiet sums are exact; from the knee up the sum bends toward full scale and keeps rising
// with the input, so a loud moment never flattens into a clipped run of full-scale samples.
TEST_F(MixerTest, EffectsAddUpScaledByTheirGainAndLoudSumsBendUnderFullScale) {
    mixer.Play(Constant(0.25f, 10), 1.0f);
    mixer.Play(Constant(0.25f, 10), 0.5f);
    EXPECT_EQ(Render(1)[0], Pcm(0.375f));
    int16_t below = Pcm(Mixer::kLimiterKnee);
    for (float sum : {0.9f, 1.0f, 1.2f, 1.6f}) {
        SCOPED_TRACE(sum);
        mixer.Reset();
        mixer.Play(Constant(sum / 2, 10), 1.0f);
        mixer.Play(Constant(sum / 2, 10), 1.0f);
        const int16_t out = Render(1)[0];
        EXPECT_GT(out, below);
        EXPECT_LT(out, 32767);
        below = out;
    }
    mixer.Reset();
    mixer.Play(Constant(-1.0f, 10), 1.0f);
    EXPECT_EQ(Render(1)[0], -Pcm(0.75f + 0.25f * std::tanh(1.0f))) << "the bend is the same either way";
}

TEST_F(MixerTest, PastTheVoiceLimitTheOldestEffectMakesRoom) {
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    for (int i = 1; i < Mixer::kMaxVoices; ++i) mixer.Play(Constant(0.0f, 1000), 1.0f);
    EXPECT_EQ(Render(1)[0], Pcm(0.5f));
    mixer.Play(Constant(0.0f, 1000), 1.0f);
    EXPECT_EQ(mixer.voices(), Mixer::kMaxVoices);
    EXPECT_FALSE(mixer.IsPlaying(nullptr));
    Render(Mixer::kFadeSamples);
    EXPECT_EQ(Render(1)[0], 0) << "the loud first voice was the one that made room";
}

// More cues in one frame than the mixer has room for, sounding and fading together: the
// newest keep sounding, the rest make room, and none of it allocates (mixing in play never does).
TEST_F(MixerTest, ABurstOfCuesInOneFrameKeepsTheNewestWithinTheLimitWithoutAllocating) {
    std::vector<SoundClipPtr> cues;
    for (int i = 0; i < 3 * Mixer::kMaxVoices; ++i) cues.push_back(Constant(0.01f, 1000));
    std::vector<int16_t> out(Mixer::kFadeSamples);
    const int64_t before = hl::HeapCounter::allocations();
    for (const SoundClipPtr& cue : cues) mixer.Play(cue, 1.0f);
    mixer.Render(out);
    EXPECT_EQ(hl::HeapCounter::allocations(), before);
    EXPECT_EQ(mixer.voices(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(cues.back()));
    EXPECT_FALSE(mixer.IsPlaying(cues.front()));
    EXPECT_EQ(Render(1)[0], Pcm(0.01f * Mixer::kMaxVoices));
}

// A cue asked for every frame (a burst of coins) keeps a few copies sounding, not a pile
// that sums to many times its level; other clips still sound beside it.
TEST_F(MixerTest, OneClipAskedForEveryFrameKeepsAFewCopies) {
    const SoundClipPtr coin = Constant(0.1f, 20000);
    mixer.Play(Constant(0.2f, 20000), 1.0f);
    for (int frame = 0; frame < 20; ++frame) {
        mixer.Play(coin, 1.0f);
        Render(Mixer::kSampleRate / 60);
    }
    EXPECT_EQ(mixer.voices(), Mixer::kMaxCopies + 1);
    EXPECT_EQ(Render(1)[0], Pcm(0.2f + 0.1f * Mixer::kMaxCopies));
}

TEST_F(MixerTest, WhilePausedEverythingIsSilentAndResumesWhereItStood) {
    mixer.Play(Ramp(1000), 1.0f);
    Render(10);
    hl::Audio::SetPaused(true);
    Render(Mixer::kFadeSamples);  // the fade into the pause
    EXPECT_EQ(Render(50), std::vector<int16_t>(50, 0));
    mixer.Play(Constant(0.5f, 1000), 1.0f);  // asked for under the ad: never heard
    hl::Audio::SetPaused(false);
    const std::vector<int16_t> back = Render(Mixer::kFadeSamples + 1);
    // Ten samples, the fade's steps down (its last sample already silent) and back up: no sample lost or skipped.
    EXPECT_EQ(back.back(), Pcm(0.001f * (10 + (Mixer::kFadeSamples - 1) + Mixer::kFadeSamples)))
        << "the ramp goes on from where the pause held it";
    EXPECT_EQ(mixer.voices(), 1);
}

// The claim button's click and the needle's clank start in the frame its video opens:
// they never sound, neither under the video nor after it.
TEST_F(MixerTest, AnEffectPlayedAsThePauseBeginsIsNotSavedUpForAfterIt) {
    mixer.SetMusic(Constant(0.2f, 100000), 1.0f);
    Render(20000);
    const SoundClipPtr clank = Constant(0.5f, 20000);
    mixer.Play(clank, 1.0f);
    hl::Audio::SetPaused(true);
    Render(Mixer::kFadeSamples);
    EXPECT_EQ(Render(500), std::vector<int16_t>(500, 0));
    hl::Audio::SetPaused(false);
    const std::vector<int16_t> after = Render(Mixer::kFadeSamples + 1);
    EXPECT_FALSE(mixer.IsPlaying(clank));
    EXPECT_LE(after.back(), Pcm(0.2f)) << "the music alone comes back";
    EXPECT_GT(after.back(), Pcm(0.1f));
}

TEST_F(MixerTest, MutedPlaysNothingAndEndsWhatWasPlaying) {
    mixer.SetMusic(Constant(0.5f, 100), 1.0f);
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    Render(100);
    mixer.SetMuted(true);
    EXPECT_EQ(mixer.voices(), 0);
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    Render(Mixer::kFadeSamples);  // what was playing fades out
    EXPECT_EQ(Render(500), std::vector<int16_t>(500, 0));
    mixer.SetMuted(false);
    EXPECT_EQ(mixer.voices(), 0);
}

// A stage changed under a mute or an ad: when the sound comes back the new stage's loop
// plays alone, with no tail of the old one fading out.
TEST_F(MixerTest, MusicChangedWhileSilentLeavesNothingOfTheOldLoopForAfter) {
    for (bool muting : {true, false}) {
        SCOPED_TRACE(muting ? "muted" : "paused");
        mixer.Reset();
        mixer.SetMusic(Constant(0.5f, 100000), 1.0f);
        Render(20000);
        if (muting) mixer.SetMuted(true);
        else hl::Audio::SetPaused(true);
        Render(Mixer::kFadeSamples + 10);
        mixer.SetMusic(Constant(0.0f, 100000), 1.0f);
        if (muting) mixer.SetMuted(false);
        else hl::Audio::SetPaused(false);
        EXPECT_EQ(Render(Mixer::kMusicFadeSamples), std::vector<int16_t>(Mixer::kMusicFadeSamples, 0));
    }
}

// Nothing the mixer does to a steady sound steps it: a voice making room, a change or stop
// of the music, a pause, a mute and coming back from either all ramp, so the largest step
// stays far below the cut it replaces (half of full scale here).
TEST_F(MixerTest, NothingStartsOrStopsWithAStep) {
    constexpr int kAudibleStep = 32767 / 100;
    struct Case {
        const char* name;
        std::function<void(Mixer&)> before, change;
    };
    const auto withMusic = [](Mixer& m) { m.SetMusic(Swell(0.5f, 100000), 1.0f); };
    const auto withEffect = [](Mixer& m) { m.Play(Swell(0.5f, 100000), 1.0f); };
    const SoundClipPtr copy = Swell(0.2f, 100000);
    const Case cases[] = {
        {"a voice making room past the limit", withEffect,
         [](Mixer& m) { for (int i = 0; i < Mixer::kMaxVoices; ++i) m.Play(Constant(0.0f, 100000), 1.0f); }},
        {"a copy making room past the copy limit",
         [&](Mixer& m) { for (int i = 0; i < Mixer::kMaxCopies; ++i) m.Play(copy, 1.0f); },
         [&](Mixer& m) { m.Play(copy, 1.0f); }},
        {"the music changing", withMusic, [](Mixer& m) { m.SetMusic(Swell(0.5f, 100000), 1.0f); }},
        {"the music stopping", withMusic, [](Mixer& m) { m.SetMusic(nullptr, 1.0f); }},
        {"a pause", withMusic, [](Mixer&) { hl::Audio::SetPaused(true); }},
        {"a resume",
         [&](Mixer& m) {
             withMusic(m);
             withEffect(m);
             Render(20000);
             hl::Audio::SetPaused(true);
         },
         [](Mixer&) { hl::Audio::SetPaused(false); }},
        {"a mute", withEffect, [](Mixer& m) { m.SetMuted(true); }},
        {"an unmute",
         [&](Mixer& m) {
             withMusic(m);
             Render(20000);
             m.SetMuted(true);
         },
         [](Mixer& m) { m.SetMuted(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixer.Reset();
        hl::Audio::SetPaused(false);
        c.before(mixer);
        std::vector<int16_t> out = Render(20000);  // the music's level settles
        c.change(mixer);
        const std::vector<int16_t> after = Render(3000);
        out.insert(out.end(), after.begin(), after.end());
        EXPECT_LT(LargestStep(out), kAudibleStep);
    }
    hl::Audio::SetPaused(false);
}

// The music's level eases toward its target; a silent effect shows the ducking alone.
TEST_F(MixerTest, MusicLoopsAndIsDuckedWhileAnEffectSounds) {
    mixer.SetMusic(Constant(0.5f, 7), 0.8f);
    // The level needs time to settle, so the last of many samples is compared, within two steps of
    // rounding.
    const int16_t full = Render(20000).back();
    EXPECT_NEAR(full, Pcm(0.4f), 2);
    mixer.Play(Constant(0.0f, 20000), 1.0f);
    // The effect lasts 20000 samples, so it is still sounding at the end of these 19000. The next
    // 1000 use it up and the music can rise again.
    EXPECT_NEAR(Render(19000).back(), Pcm(0.4f * Mixer::kDuckedMusic), 2);
    Render(1000);  // the effect ends
    EXPECT_NEAR(Render(19000).back(), full, 2);
}

// The music's level settles first, so the loop's own samples show; the loop a change
// replaces fades out over kMusicFadeSamples beside the new one.
TEST_F(MixerTest, TheSameMusicAgainKeepsItsPlaceAnotherStartsFromItsBeginningAndNullStopsIt) {
    const SoundClipPtr loop = Ramp(1000);
    mixer.SetMusic(loop, 1.0f);
    Render(20500);
    mixer.SetMusic(loop, 1.0f);
    EXPECT_NEAR(Render(1)[0], Pcm(0.5f), 2) << "still half-way through the loop";
    mixer.SetMusic(Ramp(1000), 1.0f);
    Render(Mixer::kMusicFadeSamples);
    const int from = Mixer::kMusicFadeSamples % 1000;
    EXPECT_NEAR(Render(1)[0], Pcm(0.001f * static_cast<float>(from)), 2) << "the new loop from its first sample, the old one gone";
    mixer.SetMusic(nullptr, 1.0f);
    Render(Mixer::kMusicFadeSamples);
    EXPECT_EQ(Render(10), std::vector<int16_t>(10, 0));
}

TEST_F(MixerTest, AdvanceMakesSamplesForTheRunningTotalOfTime) {
    hl::test::TempDir dir;
    ASSERT_TRUE(mixer.StartRecording(dir / "out.wav", nullptr));
    // Samples follow the total time, so the rounding of single frames cannot add up: 60 frames of
    // 1/60 s make exactly one second.
    for (int frame = 0; frame < 60; ++frame) mixer.Advance(1.0 / 60.0);
    mixer.Advance(0.0);
    mixer.Advance(-1.0);  // a clock step backwards makes nothing
    mixer.StopRecording();
    const auto wav = hl::test::WavFile::Read(dir / "out.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->samples.size(), static_cast<size_t>(Mixer::kSampleRate));
}

TEST_F(MixerTest, TheRecordingIsMonoSixteenBitPcmHoldingWhatWasMixed) {
    hl::test::TempDir dir;
    ASSERT_TRUE(mixer.StartRecording(dir / "out.wav", nullptr));
    mixer.Advance(0.02);
    // Played between two advances, so the effect has to begin at the first sample of the second
    // one.
    mixer.Play(Ramp(100), 1.0f);
    mixer.Advance(0.02);
    mixer.StopRecording();
    const auto wav = hl::test::WavFile::Read(dir / "out.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_EQ(wav->sampleRate, static_cast<uint32_t>(Mixer::kSampleRate));
    const size_t frame = Mixer::kSampleRate / 50;  // 0.02 s
    ASSERT_EQ(wav->samples.size(), 2 * frame);
    // One channel at two bytes a sample.
    EXPECT_EQ(wav->dataSize, wav->samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header counts as 36.
    EXPECT_EQ(wav->riffSize, 36 + wav->dataSize);
    EXPECT_TRUE(wav->SilentBetween(0, frame + 1));  // the ramp's first sample is 0 too
    EXPECT_EQ(wav->samples[frame + 1], Pcm(0.001f)) << "the effect starts with the frame it was played in";
}

TEST_F(MixerTest, ARecordingThatCannotBeWrittenSaysWhichFile) {
    std::string error;
    EXPECT_FALSE(mixer.StartRecording("/nonexistent-dir/out.wav", &error));
    EXPECT_NE(error.find("/nonexistent-dir/out.wav"), std::string::npos) << error;
    mixer.Advance(0.1);  // no recorder: nothing to write, nothing breaks
}

}  // namespace
