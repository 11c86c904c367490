#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "game/core/Sfx.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/WavFile.h"

namespace hl {
namespace {

constexpr int kFrames = 90;  // 1.5 s at the headless 60 frames per second: boot, then the run stage's music

class RecordAudioBinaryTest : public ::testing::Test {
protected:
    test::ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", data.path().string()});
        return test::RunHemline(args, scratch, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (scratch / "device.raw").string()});
    }
    // Checks here are non-fatal because googletest's fatal ones need a function returning void. If
    // no file was written, an empty recording is returned, and the tests' own checks on it go on
    // without reading an empty optional.
    test::WavFile Recorded(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--frames", std::to_string(kFrames), "--record-audio", wav.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto file = test::WavFile::Read(wav);
        EXPECT_TRUE(file) << "no .wav written";
        return file.value_or(test::WavFile{});
    }

    test::TempDir data, scratch;
    // Built from scratch, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path wav = scratch / "run.wav";
};

// The disk driver would write device.raw if anything opened a device.
TEST_F(RecordAudioBinaryTest, AHeadlessRunRecordsEveryFrameOfSoundWithoutOpeningADevice) {
    const test::WavFile file = Recorded({});
    // 90 frames at 60 per second is 1.5 times the sample rate. The multiplication comes first so
    // that the integer division does not round each frame down.
    EXPECT_EQ(file.samples.size(), static_cast<size_t>(kFrames * Mixer::kSampleRate / 60));
    EXPECT_EQ(file.sampleRate, static_cast<uint32_t>(Mixer::kSampleRate));
    EXPECT_TRUE(file.FirstSound(0, 100)) << "the run stage's music is in the recording";
    EXPECT_FALSE(std::filesystem::exists(scratch / "device.raw"));
}

TEST_F(RecordAudioBinaryTest, MuteRecordsSilenceAndLeavesTheSaveAlone) {
    const test::WavFile file = Recorded({"--mute"});
    EXPECT_EQ(file.samples.size(), static_cast<size_t>(kFrames * Mixer::kSampleRate / 60));
    // The message dereferences the optional, which is fine because googletest evaluates it only
    // when the check fails, and then a sound was found.
    EXPECT_FALSE(file.FirstSound()) << "muted, yet sample " << *file.FirstSound() << " sounds";
    // Getting an absent key exits with an error, so a non-zero code shows that the flag silenced
    // the run without being saved.
    const auto prefs = Run({"prefs", "get", Sfx::kMutedKey});
    EXPECT_NE(prefs.exitCode, 0) << "--mute wrote " << prefs.out;
}

TEST_F(RecordAudioBinaryTest, TheMuteChoiceInTheSaveSilencesTheRunAndCanBeTurnedBack) {
    // The choice is written by one process and read by another, so both directions go through the
    // save on disk.
    ASSERT_EQ(Run({"prefs", "set", Sfx::kMutedKey, "1"}).exitCode, 0);
    EXPECT_FALSE(Recorded({}).FirstSound());
    ASSERT_EQ(Run({"prefs", "set", Sfx::kMutedKey, "0"}).exitCode, 0);
    EXPECT_TRUE(Recorded({}).FirstSound(0, 100));
}

// A recording that cannot be made is a failure naming the flag, not a run that silently records nothing.
TEST_F(RecordAudioBinaryTest, ARecordingThatCannotBeWrittenFailsNamingTheFlag) {
    struct Case {
        const char* what;
        std::filesystem::path file;
        int exitCode;
        std::string message;
    };
    std::filesystem::create_directory(scratch / "taken.wav");
    const Case cases[] = {
        {"no such folder", scratch / "missing" / "run.wav", 2,
         "hemline: --record-audio: there is no directory \"" + (scratch / "missing").string() + "\" to write \"run.wav\" in\n"},
        {"a folder in its place", scratch / "taken.wav", 1,
         "hemline: --record-audio: cannot write " + (scratch / "taken.wav").string() + ": Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Run({"--headless", "--frames", "5", "--record-audio", c.file.string()});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(std::filesystem::is_regular_file(c.file));
    }
}

// The bot's whole first level, collected or claimed through the video: the coin burst
// at its end asks for a coin sound every frame and, after a video, the held click and
// clank start with it. Loud moments bend under full scale; none reaches it.
TEST_F(RecordAudioBinaryTest, TheBotsWholeLevelNeverReachesFullScale) {
    for (const char* reward : {"collect", "claim"}) {
        SCOPED_TRACE(reward);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        const auto r = Run({"--headless", "--autoplay", "--levels", "1", "--reward", reward, "--record-audio", wav.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto file = test::WavFile::Read(wav);
        ASSERT_TRUE(file);
        const auto atFullScale = std::count_if(file->samples.begin(), file->samples.end(),
                                               [](int16_t s) { return s == INT16_MAX || s <= -INT16_MAX; });
        EXPECT_EQ(atFullScale, 0);
        EXPECT_TRUE(file->FirstSound(0, 16000)) << "the level's loud moments are still loud";
    }
}

}  // namespace
}  // namespace hl
