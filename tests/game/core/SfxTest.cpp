#include "game/core/Sfx.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/runtime/Prefs.h"
#include "game/core/Vocabulary.h"
#include "tests/support/FreshProcess.h"

using hl::Mixer;
using hl::Prefs;

namespace {

// Kept by hand: a cue missing here is skipped by both the sound test and the name test.
constexpr SfxCue kAllCues[] = {SfxCue::Note, SfxCue::Hazard, SfxCue::Hire, SfxCue::TurnBack, SfxCue::Fail, SfxCue::Swap,
                               SfxCue::Bin, SfxCue::Done, SfxCue::JuryBoard, SfxCue::MultiplierStop, SfxCue::Coins,
                               SfxCue::Button};
constexpr double kLongestEffect = 1.0;  // seconds: effects are short

class SfxTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        Sfx::Load(false);
    }
    // How many samples the cue sounds for, alone, and its loudest sample.
    static std::pair<size_t, int> Listen(SfxCue cue) {
        Mixer::Get().Reset();
        Sfx::Play(cue);
        std::vector<int16_t> out(static_cast<size_t>(kLongestEffect * Mixer::kSampleRate) + 1);
        Mixer::Get().Render(out);
        size_t last = 0;
        int peak = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != 0) {
                last = i;
                peak = std::max(peak, std::abs(static_cast<int>(out[i])));
            }
        return {last, peak};
    }
};

class SfxCueTest : public SfxTest, public ::testing::WithParamInterface<SfxCue> {};

TEST_P(SfxCueTest, EachCueIsAShortAudibleSoundThatNeverClips) {
    const auto [last, peak] = Listen(GetParam());
    EXPECT_GT(peak, 3000) << Sfx::Name(GetParam());
    EXPECT_LT(peak, 32767) << Sfx::Name(GetParam());
    EXPECT_GT(last, 0u);
    EXPECT_EQ(Mixer::Get().voices(), 0) << Sfx::Name(GetParam()) << " lasts longer than " << kLongestEffect << " s";
}

INSTANTIATE_TEST_SUITE_P(Cues, SfxCueTest, ::testing::ValuesIn(kAllCues), [](const auto& info) {
    std::string name(Sfx::Name(info.param));
    // Test names may hold only letters, digits and underscores, so punctuation and spaces in a
    // cue's name are dropped.
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

// Each stage's loop lasts its two bars exactly (sixteen eighth notes at 120 bpm): a loop a
// few milliseconds short or long would stumble on the beat at every seam. Its tones have
// died away by the seam, so the wrap does not click either.
TEST_F(SfxTest, EachStagesMusicLoopsOnTheBeat) {
    constexpr size_t kTwoBars = 4 * Mixer::kSampleRate;
    for (int scene : {scenes::kRun, scenes::kDressing, scenes::kRunway}) {
        SCOPED_TRACE(scene);
        const hl::SoundClipPtr loop = Sfx::Music(scene);
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->samples.size(), kTwoBars);
        EXPECT_LT(std::abs(loop->samples.back() - loop->samples.front()), 0.01f);
    }
    EXPECT_FALSE(Sfx::Music(scenes::kBoot));
}

TEST_F(SfxTest, EveryCueHasANameOfItsOwn) {
    std::set<std::string_view> names;
    for (SfxCue cue : kAllCues) names.insert(Sfx::Name(cue));
    EXPECT_EQ(names.size(), std::size(kAllCues));
    EXPECT_EQ(names.count("?"), 0u);
}

TEST_F(SfxTest, ThePlayersMuteIsSavedAndReadBackOnTheNextLoad) {
    EXPECT_FALSE(Sfx::muted());
    Sfx::ToggleMute();
    EXPECT_TRUE(Sfx::muted());
    EXPECT_EQ(Prefs::GetInt(Sfx::kMutedKey), 1);
    Mixer::Get().Reset();
    Sfx::Load(false);
    EXPECT_TRUE(Sfx::muted());
    Sfx::Play(SfxCue::Note);
    EXPECT_EQ(Mixer::Get().voices(), 0);
    Sfx::ToggleMute();
    // The fallback of -1 tells a written 0 from a key that was never saved.
    EXPECT_EQ(Prefs::GetInt(Sfx::kMutedKey, -1), 0);
    Sfx::Play(SfxCue::Note);
    EXPECT_EQ(Mixer::Get().voices(), 1);
}

TEST_F(SfxTest, MuteForTheRunSilencesWithoutWritingTheSaveUntilThePlayerChooses) {
    // Passing true mutes this run only: the key stays absent until ToggleMute records a choice.
    Sfx::Load(true);
    EXPECT_TRUE(Sfx::muted());
    EXPECT_FALSE(Prefs::HasKey(Sfx::kMutedKey));
    Sfx::ToggleMute();  // the player turns sound on: that is a choice, and it is kept
    EXPECT_FALSE(Sfx::muted());
    EXPECT_EQ(Prefs::GetInt(Sfx::kMutedKey, -1), 0);
}

}  // namespace
