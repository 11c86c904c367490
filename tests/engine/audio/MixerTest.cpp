#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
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

int16_t Pcm(float value) { return static_cast<int16_t>(std::lround(value * 32767.0f)); }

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
    EXPECT_EQ(out[99], Pcm(0.099f));
    EXPECT_EQ(out[100], 0);
    EXPECT_EQ(mixer.voices(), 0);
}

TEST_F(MixerTest, EffectsAddUpScaledByTheirGainAndClipAtFullScale) {
    mixer.Play(Constant(0.25f, 10), 1.0f);
    mixer.Play(Constant(0.25f, 10), 0.5f);
    EXPECT_EQ(Render(1)[0], Pcm(0.375f));
    mixer.Play(Constant(1.0f, 10), 1.0f);
    EXPECT_EQ(Render(1)[0], 32767);
}

TEST_F(MixerTest, PastTheVoiceLimitTheOldestEffectMakesRoom) {
    mixer.Play(Constant(0.5f, 10), 1.0f);
    for (int i = 1; i < Mixer::kMaxVoices; ++i) mixer.Play(Constant(0.0f, 10), 1.0f);
    EXPECT_EQ(Render(1)[0], Pcm(0.5f));
    mixer.Play(Constant(0.0f, 10), 1.0f);
    EXPECT_EQ(mixer.voices(), Mixer::kMaxVoices);
    EXPECT_EQ(Render(1)[0], 0) << "the loud first voice was the one dropped";
}

TEST_F(MixerTest, WhilePausedEverythingIsSilentAndResumesWhereItStood) {
    mixer.Play(Ramp(100), 1.0f);
    Render(10);
    hl::Audio::SetPaused(true);
    EXPECT_EQ(Render(50), std::vector<int16_t>(50, 0));
    mixer.Play(Constant(0.5f, 1000), 1.0f);  // asked for under the ad: never heard
    hl::Audio::SetPaused(false);
    EXPECT_EQ(Render(1)[0], Pcm(0.010f));
    EXPECT_EQ(mixer.voices(), 1);
}

TEST_F(MixerTest, MutedPlaysNothingAndEndsWhatWasPlaying) {
    mixer.SetMusic(Constant(0.5f, 100), 1.0f);
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    mixer.SetMuted(true);
    EXPECT_EQ(mixer.voices(), 0);
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    EXPECT_EQ(Render(500), std::vector<int16_t>(500, 0));
    mixer.SetMuted(false);
    EXPECT_EQ(mixer.voices(), 0);
}

// The music's level eases toward its target; a silent effect shows the ducking alone.
TEST_F(MixerTest, MusicLoopsAndIsDuckedWhileAnEffectSounds) {
    mixer.SetMusic(Constant(0.5f, 7), 0.8f);
    const int16_t full = Render(20000).back();
    EXPECT_NEAR(full, Pcm(0.4f), 2);
    mixer.Play(Constant(0.0f, 20000), 1.0f);
    EXPECT_NEAR(Render(19000).back(), Pcm(0.4f * Mixer::kDuckedMusic), 2);
    Render(1000);  // the effect ends
    EXPECT_NEAR(Render(19000).back(), full, 2);
}

TEST_F(MixerTest, TheSameMusicAgainKeepsItsPlaceAnotherStartsFromItsBeginningAndNullStopsIt) {
    const SoundClipPtr loop = Ramp(1000);
    mixer.SetMusic(loop, 1.0f);
    Render(1500);
    mixer.SetMusic(loop, 1.0f);
    EXPECT_GT(Render(1)[0], Pcm(0.3f)) << "still half-way through the loop";
    mixer.SetMusic(Ramp(1000), 1.0f);
    EXPECT_EQ(Render(1)[0], 0);
    mixer.SetMusic(nullptr, 1.0f);
    EXPECT_EQ(Render(10), std::vector<int16_t>(10, 0));
}

TEST_F(MixerTest, AdvanceMakesSamplesForTheRunningTotalOfTime) {
    hl::test::TempDir dir;
    ASSERT_TRUE(mixer.StartRecording(dir / "out.wav", nullptr));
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
    EXPECT_EQ(wav->dataSize, wav->samples.size() * 2);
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
