/*
 * Renders short tones into sample buffers and measures them from outside: length, peak level and
 * number of cycles. A tone gives its wave, start and end pitch, offset, length and gain, and
 * several tones are mixed into one clip. The same checks run for each wave, except that pitch is
 * left out for noise. Noise takes a seed and must not touch the random generator shared with the
 * rest of the engine.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/runtime/Random.h"

using hl::Synth;
using hl::Tone;
using hl::Wave;

namespace {

// The range excludes its end, which is cut to the buffer's size; an empty range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Zero crossings upward: about one per cycle of a periodic wave.
int Cycles(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return n;
}

struct WaveCase {
    Wave wave;
    const char* name;
};

// Found by the test library by its name and signature, so failures print the wave's name instead
// of raw bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }

class SynthWaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SynthWaveTest, AToneLastsItsLengthPeaksNearItsGainAndFadesToSilence) {
    // Start and end pitch are equal, so the tone does not glide.
    const Tone tone{GetParam().wave, 441, 441, 0.0f, 0.2f, 0.5f, 0.01f};
    const std::vector<float> s = Synth::Render({&tone, 1}).samples;
    EXPECT_NEAR(static_cast<double>(s.size()), 0.2 * hl::Mixer::kSampleRate, 2.0);
    EXPECT_GT(Peak(s), 0.25f);
    EXPECT_LE(Peak(s), 0.5f);
    // Looks at the last 40 samples. The subtraction is unsigned, so the tone must be longer than
    // that.
    EXPECT_LT(Peak(s, s.size() - 40), 0.01f) << "no click at the end";
    EXPECT_LT(std::abs(s[0]), 0.01f) << "no click at the start";
}

class SynthPitchTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SynthPitchTest, APeriodicToneHasItsPitch) {
    const Tone tone{GetParam().wave, 441, 441, 0.0f, 1.0f, 0.5f, 0.01f};
    // Over one second the number of cycles equals the pitch; the margin of 3 covers crossings lost
    // or gained at the faded ends.
    EXPECT_NEAR(Cycles(Synth::Render({&tone, 1}).samples), 441, 3);
}

const WaveCase kPeriodic[] = {{Wave::Sine, "Sine"}, {Wave::Square, "Square"}, {Wave::Triangle, "Triangle"}, {Wave::Saw, "Saw"}};
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Waves, SynthWaveTest,
                         ::testing::Values(kPeriodic[0], kPeriodic[1], kPeriodic[2], kPeriodic[3], WaveCase{Wave::Noise, "Noise"}),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Waves, SynthPitchTest, ::testing::ValuesIn(kPeriodic), CaseName);

TEST(SynthTest, TonesStartAtTheirOffsetAndTheClipEndsWithTheLastOne) {
    const std::vector<Tone> tones{{Wave::Sine, 880, 880, 0.0f, 0.05f, 0.5f}, {Wave::Sine, 880, 880, 0.3f, 0.05f, 0.5f}};
    const std::vector<float> s = Synth::Render(tones).samples;
    const size_t rate = hl::Mixer::kSampleRate;
    // The second tone starts at 0.3 s and lasts 0.05 s.
    EXPECT_NEAR(static_cast<double>(s.size()), 0.35 * rate, 2.0);
    // From 0.1 s to 0.3 s neither tone sounds, so the samples must be exactly zero.
    EXPECT_EQ(Peak(s, rate / 10, rate * 3 / 10), 0.0f) << "silence between the tones";
    EXPECT_GT(Peak(s, rate * 3 / 10), 0.25f);
}

TEST(SynthTest, AGlideEndsHigherThanItStarts) {
    const Tone tone{Wave::Sine, 200, 2000, 0.0f, 1.0f, 0.5f};
    const std::vector<float> s = Synth::Render({&tone, 1}).samples;
    const std::vector<float> first(s.begin(), s.begin() + s.size() / 4), last(s.end() - s.size() / 4, s.end());
    // A steady tone would give equal counts. A linear glide would average 425 Hz in the first
    // quarter and 1775 Hz in the last, more than four times as many.
    EXPECT_GT(Cycles(last), 3 * Cycles(first));
}

TEST(SynthTest, OverlappingTonesNeverLeaveFullScale) {
    // Four equal waves of gain 0.9 would add up to 3.6 if nothing held them back.
    const std::vector<Tone> loud(4, Tone{Wave::Square, 300, 300, 0.0f, 0.1f, 0.9f});
    EXPECT_LE(Peak(Synth::Render(loud).samples), 1.0f);
}

TEST(SynthTest, NoiseRepeatsForItsSeedAndLeavesTheSharedGeneratorAlone) {
    const Tone noise{Wave::Noise, 0, 0, 0.0f, 0.05f, 0.5f};
    hl::Random::InitState(7);
    const float shared = hl::Random::Range(0.0f, 1.0f);
    // Seeding again means the draw at the end should repeat the first; a render that drew from the
    // shared generator would shift it.
    hl::Random::InitState(7);
    const std::vector<float> a = Synth::Render({&noise, 1}, 3).samples;
    EXPECT_EQ(a, Synth::Render({&noise, 1}, 3).samples);
    EXPECT_NE(a, Synth::Render({&noise, 1}, 4).samples);
    EXPECT_EQ(hl::Random::Range(0.0f, 1.0f), shared);
}

}  // namespace
