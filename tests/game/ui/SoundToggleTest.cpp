#include "game/ui/SoundToggle.h"

#include <gtest/gtest.h>

#include "game/core/Sfx.h"
#include "tests/support/RunStage.h"

namespace {

// The on-screen sound switch in the run stage, over the tap-to-start prompt.
class SoundToggleTest : public hl::test::RunStage {
protected:
    void SetUp() override {
        RunStage::SetUp();
        Sfx::Load(false);
        GameManager::SessionStarted = true;
        Load(hl::test::SmallTrack());
        ASSERT_TRUE(RunUntil([this] { return Shown(controls::kTapToStart) && CoverX() >= UIController::kCoverRight; }, 10.0f));
    }
    static bool Slashed() {
        const hl::GameObject* toggle = hl::World::Get().Find(controls::kSoundToggle);
        return toggle && toggle->GetComponent<SoundToggle>()->slash->activeSelf();
    }
};

TEST_F(SoundToggleTest, APressMutesAndSavesItWithoutStartingTheRunAndTheNextUnmutes) {
    ASSERT_FALSE(Slashed());
    ASSERT_TRUE(Click(controls::kSoundToggle));
    EXPECT_TRUE(Sfx::muted());
    // The default of -1 tells a key that was never written from a saved 0 or 1.
    EXPECT_EQ(hl::Prefs::GetInt(Sfx::kMutedKey, -1), 1);
    EXPECT_TRUE(Slashed());
    EXPECT_FALSE(Session().move) << "the press started the run";
    EXPECT_TRUE(Shown(controls::kTapToStart));

    ASSERT_TRUE(Click(controls::kSoundToggle));
    EXPECT_FALSE(Sfx::muted());
    EXPECT_EQ(hl::Prefs::GetInt(Sfx::kMutedKey, -1), 0);
    EXPECT_FALSE(Slashed());
}

// The M key (or --mute) switches sound off elsewhere; the switch shows it from the next frame.
TEST_F(SoundToggleTest, TheSlashFollowsAMuteFromElsewhere) {
    Sfx::ToggleMute();
    Frames(1);
    EXPECT_TRUE(Slashed());
    Sfx::ToggleMute();
    Frames(1);
    EXPECT_FALSE(Slashed());
}

}  // namespace
