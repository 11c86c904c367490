#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "game/core/Sfx.h"
#include "game/services/AdsManager.h"
#include "tests/support/RunStage.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

using hl::Mixer;
using hl::World;
using hl::test::SmallTrack;
using hl::test::WavFile;

namespace {

// The run stage played as the headless loop plays it, with what the mixer makes
// recorded to a .wav from the moment Record is called.
class SoundScenarioTest : public hl::test::RunStage {
protected:
    void SetUp() override {
        RunStage::SetUp();
        Sfx::Load(false);
    }
    void StartRun(const SmallTrack& track, int32_t startingMoney) {
        GameManager::SessionStarted = true;
        GameManager::SetStartingMoney(startingMoney);
        Load(track);
        TapToStart();
    }
    void Record() { ASSERT_TRUE(Mixer::Get().StartRecording(wav, nullptr)); }
    // One frame; `withMusic` false leaves the stage's music out, so effects stand alone.
    void RecordedFrame(bool withMusic = true) {
        World::Get().Step(kDt);
        hl::Input::EndFrame();
        if (withMusic) Sfx::AfterFrame(kDt);
        else Mixer::Get().Advance(kDt);
        frameStarts.push_back(nextSample);
        nextSample = static_cast<size_t>(std::llround(static_cast<double>(frameStarts.size()) * kDt * Mixer::kSampleRate));
    }
    WavFile Recording() {
        Mixer::Get().StopRecording();
        auto file = WavFile::Read(wav);
        EXPECT_TRUE(file);
        return file.value_or(WavFile{});
    }

    hl::test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path wav = dir / "run.wav";
    std::vector<size_t> frameStarts;  // first sample of each recorded frame
    size_t nextSample = 0;
};

struct MomentCase {
    const char* name;
    SmallTrack track;
    int32_t startingMoney;
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class SoundMomentTest : public SoundScenarioTest, public ::testing::WithParamInterface<MomentCase> {};

// The frame in which the runner's cash changes is the frame of the note, hazard or hire.
TEST_P(SoundMomentTest, TheEffectStartsWithinTheFrameOfItsMoment) {
    StartRun(GetParam().track, GetParam().startingMoney);
    Seconds(0.5f);
    Mixer::Get().Advance(0.5);  // the tap's own click plays out before the recording
    Record();
    const int32_t cash = Runner().totalMoney;
    std::optional<size_t> moment;
    for (int i = 0; i < 600 && !moment; ++i) {
        RecordedFrame(false);
        if (Runner().totalMoney != cash) moment = frameStarts.size() - 1;
    }
    ASSERT_TRUE(moment) << "the runner never reached it";
    // The extra frames give the effect time to be heard and make sure frameStarts[*moment + 1]
    // exists. If the cash changes in the 41st frame, moment is 40 and the sound must start from
    // frameStarts[40] up to, but not including, frameStarts[41].
    for (int i = 0; i < 5; ++i) RecordedFrame(false);
    const WavFile file = Recording();
    const size_t frameStart = frameStarts[*moment], frameEnd = frameStarts[*moment + 1];
    EXPECT_TRUE(file.SilentBetween(0, frameStart)) << "sound before the moment, at sample " << *file.FirstSound();
    const std::optional<size_t> onset = file.FirstSound(frameStart, 50);
    ASSERT_TRUE(onset) << "no sound after the moment";
    EXPECT_LT(*onset, frameEnd) << "the sound starts " << (*onset - frameStart) << " samples into the frame";
}

INSTANTIATE_TEST_SUITE_P(Moments, SoundMomentTest,
                         ::testing::Values(MomentCase{"Note", SmallTrack(100, 40).Note(4, 20), 50},
                                           MomentCase{"Hazard", SmallTrack(100, 40).Hazard(4, 10), 50},
                                           MomentCase{"Hire", SmallTrack(10, 40).Gate(4, {0}), 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundScenarioTest, AnAdSilencesEverythingWhileItIsOpenAndTheSoundComesBackAfter) {
    StartRun(SmallTrack(100, 80), 50);
    ASSERT_TRUE(AdsManager::instance);
    Record();
    for (int i = 0; i < 30; ++i) RecordedFrame();
    const size_t adStart = nextSample;
    bool answered = false;
    AdsManager::instance->ShowRewarded([&](bool) { answered = true; });
    ASSERT_TRUE(hl::Audio::paused());
    Sfx::Play(SfxCue::Note);  // asked for under the ad: never heard
    while (hl::Audio::paused() && frameStarts.size() < 1200) RecordedFrame();
    ASSERT_FALSE(hl::Audio::paused()) << "the ad never closed";
    const size_t adEnd = frameStarts.back();  // the frame the ad closed in sounds again
    for (int i = 0; i < 30; ++i) RecordedFrame();
    const WavFile file = Recording();
    EXPECT_TRUE(file.FirstSound(0, 100).value_or(adStart) < adStart) << "music before the ad";
    const size_t faded = adStart + Mixer::kFadeSamples;  // the music fades out as the ad opens, so it stops without a click
    EXPECT_TRUE(file.SilentBetween(faded, adEnd)) << "sound at sample " << *file.FirstSound(faded) << " under the ad";
    EXPECT_TRUE(file.FirstSound(adEnd, 100)) << "music after the ad";
    EXPECT_TRUE(answered);
}

TEST_F(SoundScenarioTest, MutedTheRunOverANoteMakesNoSound) {
    Sfx::SetMuted(true);
    StartRun(SmallTrack(100, 40).Note(4, 20), 50);
    Record();
    const int32_t cash = Runner().totalMoney;
    for (int i = 0; i < 600 && Runner().totalMoney == cash; ++i) RecordedFrame();
    // Without this, a runner who never reached the note would pass the silence check for the wrong
    // reason.
    ASSERT_NE(Runner().totalMoney, cash);
    for (int i = 0; i < 30; ++i) RecordedFrame();
    EXPECT_FALSE(Recording().FirstSound());
}

}  // namespace
