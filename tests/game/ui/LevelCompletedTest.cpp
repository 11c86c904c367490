/*
 * Drives the level-completed panel as a player would and follows the diamonds from the jury's
 * award to the saved count. The fixture builds the runway scene, sets the needle and the award,
 * and opens the panel; the needle then swings over zones that multiply the award. Claim stops the
 * needle and pays the multiplied sum if a video is watched, while collect pays the base. Whichever
 * pays first settles the panel: coins fly to the counter, the cover slides in and the next scene
 * loads. Multiplier, award and saved count are shared between the panel, the dial and the game
 * manager, so the tests check them together. Timings are added up from the code's own constants
 * wherever it offers them.
 */
#include "game/ui/LevelCompleted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "content/CoreObjects.h"
#include "content/ServiceObjects.h"
#include "content/RunwayHud.h"
#include "engine/input/Input.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/services/AdsManager.h"
#include "game/ui/AnimatedMultiplier.h"
#include "game/ui/CoinAnimator.h"
#include "game/ui/UIController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFrames.h"
#include "tests/support/SoundFrames.h"

using hl::World;

namespace {

constexpr int kPanelScene = scenes::kRunway;
constexpr int32_t kJuryDiamonds = 40;
constexpr int32_t kSavedDiamonds = 500;

// The runway's screen layer with its session object and ad facade, the jury's
// diamonds in `currentDiamond`; the run scene it leaves for is empty here.
class LevelCompletedTest : public hl::test::SceneFrames {
protected:
    // The saved count is set before any scene loads, so the counter starts from 500. The run scene
    // has to be registered although it is empty, because the panel loads it after paying.
    void SetUp() override {
        SceneFrames::SetUp();
        GameManager::SetDiamond(kSavedDiamonds);
        World::Get().RegisterScene(kPanelScene, [] {
            hl::content::BuildGameManager();
            BuildAdsManager();
            hl::content::BuildRunwayHud();
        });
        World::Get().RegisterScene(scenes::kRun, [] {});
    }

    // Opens the scene, turns the needle to `needle` degrees and opens the panel after the jury.
    void OpenPanel(float needle = 44.0f) {
        Load(kPanelScene);
        Run(UIController::kCoverSlideSeconds + 0.1);  // the cover has slid off, as long before the jury ends
        // The needle and the award are put in place before the panel opens, since opening reads
        // both to set the first multiplier and total. Setting them afterwards would leave the
        // opening values on the screen.
        Dial().arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, needle});
        GameManager::instance->currentDiamond = kJuryDiamonds;
        UIController::instance->LevelCompletedShow();
    }
    static LevelCompleted& Panel() { return *UIController::instance->levelCompleted; }
    static AnimatedMultiplier& Dial() { return *Panel().animatedMultiplier; }
    static float Needle() { return Dial().NeedleAngle(); }
    static float CollectScale() { return Panel().collectButton->transform().localScale().x; }
    static int32_t Pay() { return GameManager::instance->currentDiamond; }
    // Looks the control up by name and clicks that object, so the tap goes through the interface
    // and not straight to a handler. It returns void because a fatal assertion can only be used in
    // such a function.
    static void Click(const char* name) {
        const hl::GameObject* control = World::Get().Find(name);
        ASSERT_NE(control, nullptr) << name;
        SceneFrames::Click(*control);
    }
    // Counts log lines of one event from whichever backend, by adding the comparison's 0 or 1.
    static int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : hl::AnalyticsLog::Events()) n += e["event"] == name;
        return n;
    }
};

struct ZoneCase {
    float angle;
    std::optional<int32_t> multi;  // none: no zone
};

class ArrowRangeTest : public ::testing::TestWithParam<ZoneCase> {};

// A zone includes its upper angle and excludes its lower one. So 33.1 is still in the first zone
// and pays 2, while 33.0 opens the next and pays 3. At the ends of the dial 44 is inside and -44
// is outside, and so is whatever lies beyond them.
TEST_P(ArrowRangeTest, ZonesRunFromTheirUpperAngleDownToJustAboveTheirLower) {
    AnimatedMultiplier dial;
    const std::optional<size_t> zone = dial.ZoneAt(GetParam().angle);
    ASSERT_EQ(zone.has_value(), GetParam().multi.has_value());
    if (zone) {
        EXPECT_EQ(dial.arrowRanges[*zone].Multi(), *GetParam().multi);
    }
}

INSTANTIATE_TEST_SUITE_P(Dial, ArrowRangeTest,
                         ::testing::Values(ZoneCase{44.0f, 2}, ZoneCase{33.1f, 2}, ZoneCase{33.0f, 3}, ZoneCase{22.0f, 4},
                                           ZoneCase{11.0f, 5}, ZoneCase{5.0f, 5}, ZoneCase{0.0f, 5}, ZoneCase{-0.1f, 5},
                                           ZoneCase{-11.0f, 4}, ZoneCase{-20.0f, 4}, ZoneCase{-30.0f, 3},
                                           ZoneCase{-43.9f, 2}, ZoneCase{-44.0f, std::nullopt},
                                           ZoneCase{44.1f, std::nullopt}, ZoneCase{170.0f, std::nullopt}));

struct StartCase {
    float needle;
    int32_t multi;
};

class MultiplierStartTest : public LevelCompletedTest, public ::testing::WithParamInterface<StartCase> {};

// A claim before the needle has moved pays the zone it stands in, and the base outside any zone.
TEST_P(MultiplierStartTest, TheNeedlesStartingZoneSetsTheMultiplierAndTheTotal) {
    // With the award of 40, a needle at 44 shows 2 x 40 = 80 and one at 0 shows 5 x 40 = 200. At
    // 60 or at -44 there is no zone, so the multiplier is 1 and the total stays 40. The panel's
    // own text shows the base in each case.
    OpenPanel(GetParam().needle);
    EXPECT_EQ(Dial().multi, GetParam().multi);
    EXPECT_EQ(Dial().txtTotal->text, std::to_string(GetParam().multi * kJuryDiamonds));
    EXPECT_EQ(Panel().txt->text, std::to_string(kJuryDiamonds));
}

INSTANTIATE_TEST_SUITE_P(Needle, MultiplierStartTest,
                         ::testing::Values(StartCase{44.0f, 2}, StartCase{0.0f, 5}, StartCase{-44.0f, 1},
                                           StartCase{60.0f, 1}));

TEST_F(LevelCompletedTest, TheNeedleSwingsAcrossTheDialAndTheTotalAndCaptionsFollowIt) {
    OpenPanel();
    Frame();
    EXPECT_EQ(Dial().arrowTexts[0]->color, Dial().activeArrowColor);
    // Just past half of the sweep the needle has crossed 0 but is still above -11, so it stands in
    // a zone of 5 and the total reads 5 x 40 = 200.
    Run(AnimatedMultiplier::kSweepSecondsDefault / 2 + 0.05);
    EXPECT_LT(Needle(), 0.0f);
    EXPECT_EQ(Dial().multi, 5);
    EXPECT_EQ(Dial().txtTotal->text, "200");
    EXPECT_EQ(Dial().arrowTexts[0]->color, glm::vec4(1.0f)) << "left zones turn white again";
    Run(0.6);
    EXPECT_NEAR(Needle(), -44.0f, 2.5f);
    EXPECT_EQ(Dial().multi, 2);
    Run(AnimatedMultiplier::kSweepSecondsDefault);
    EXPECT_NEAR(Needle(), 44.0f, 2.5f) << "and back again";
}

TEST_F(LevelCompletedTest, TheRemoteSweepTimeAndEaseShapeTheSwing) {
    // Both remote values are set before the panel opens. The sweep then lasts half a second and
    // eases in, so at half time it has covered 0.5 x 0.5 = 0.25 of the 88 degrees and stands near
    // 44 - 22 = 22.
    hl::LaunchOptions::SetRemoteOverride("dynamicbar_speed_value", "0.5");
    hl::LaunchOptions::SetRemoteOverride("x3_animation_speed", "1");
    OpenPanel();
    Run(0.25);
    EXPECT_NEAR(Needle(), 44.0f - 88.0f * 0.25f, 3.0f) << "ease-in: a quarter of the way at half time";
    Run(0.25);
    EXPECT_NEAR(Needle(), -44.0f, 1.0f);
}

TEST_F(LevelCompletedTest, CollectOpensAfterTheRemoteWait) {
    OpenPanel();
    // Stops a tenth of a second short of the wait, where the button must still be fully closed.
    // The second run makes up that tenth and adds the opening time with a small margin.
    Run(LevelCompleted::kCollectWaitDefault - 0.1);
    EXPECT_EQ(CollectScale(), 0.0f);
    Run(0.1 + LevelCompleted::kCollectOpenSeconds + 0.05);
    EXPECT_EQ(CollectScale(), 1.0f);
}

// A remote wait that is not a positive number must not leave the panel without its collect button.
TEST_F(LevelCompletedTest, CollectOpensAfterAPositiveRemoteWaitAndTheDefaultOtherwise) {
    struct Case {
        const char* remote;
        double opensAfter;
    };
    // Only a finite value above zero is taken as it is. Zero, negative, NaN and infinite values
    // fall back to the default, and 1e9 is cut to the maximum, because a wait that long would in
    // effect hide the button for good.
    const Case cases[] = {
        {"1", 1.0}, {"0", LevelCompleted::kCollectWaitDefault}, {"-2", LevelCompleted::kCollectWaitDefault},
        {"nan", LevelCompleted::kCollectWaitDefault}, {"inf", LevelCompleted::kCollectWaitDefault},
        {"1e9", LevelCompleted::kCollectWaitMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        hl::LaunchOptions::SetRemoteOverride("collect_button_wait_time", c.remote);
        // Loads the scene again for each row, so the button starts closed and the wait is read
        // afresh.
        OpenPanel();
        Run(c.opensAfter - 0.1);
        EXPECT_EQ(CollectScale(), 0.0f);
        Run(0.1 + LevelCompleted::kCollectOpenSeconds + 0.05);
        EXPECT_EQ(CollectScale(), 1.0f);
    }
}

TEST_F(LevelCompletedTest, AWatchedClaimInAFiveZoneTurnsFortyIntoTwoHundred) {
    OpenPanel(5.0f);
    Frame();
    Click(controls::kClaimButton);
    // Read straight after the click and compared once the video is over: the needle must not creep
    // on while the ad plays.
    const float frozen = Needle();
    EXPECT_TRUE(AdsManager::rewardedPending());
    Run(hl::HouseAdNetwork::kRewardedLength + 0.2);
    // The needle stands in a zone of 5, so 40 x 5 = 200 replaces the award, and the saved count
    // goes from 500 to 700. The counter's text already shows the full sum, without waiting for the
    // coins to land.
    EXPECT_EQ(Pay(), 200);
    EXPECT_EQ(GameManager::Diamond(), kSavedDiamonds + 200) << "credited at once while the coins fly";
    EXPECT_EQ(UIController::instance->diamondTxt->text, std::to_string(kSavedDiamonds + 200));
    EXPECT_EQ(Events("rw_multiplier_diamond"), 1);
    EXPECT_EQ(Needle(), frozen) << "frozen by the claim";
}

TEST_F(LevelCompletedTest, ADeclinedVideoLeavesTheNeedleStoppedAndCollectPaysTheBase) {
    // With no video to offer, the claim is answered false at once. The needle stays stopped, the
    // award stays at 40 and no reward event is logged, but the panel must still be open to
    // collect, which then pays 500 + 40 = 540.
    hl::LaunchOptions::SetAdsMode(hl::LaunchOptions::kAdsNone);
    OpenPanel();
    Run(0.4);
    Click(controls::kClaimButton);
    const float stopped = Needle();
    Run(LevelCompleted::kCollectWaitDefault + 1.0);
    EXPECT_EQ(Needle(), stopped);
    EXPECT_FALSE(Dial().active);
    EXPECT_EQ(Pay(), kJuryDiamonds);
    EXPECT_EQ(Events("rw_multiplier_diamond"), 0);
    Click(controls::kCollectButton);
    EXPECT_EQ(GameManager::Diamond(), kSavedDiamonds + kJuryDiamonds);
}

// Collect and claim pay once between them, whatever the order of taps.
TEST_F(LevelCompletedTest, CollectAndClaimPayOnceBetweenThem) {
    OpenPanel(5.0f);
    Run(LevelCompleted::kCollectWaitDefault + 0.5);
    // The handlers are called directly, so the repeats reach the panel whatever state its buttons
    // are in. The first call pays; the second and the claim must find the panel settled. The saved
    // count ends at 540, not 580.
    Panel().Next();
    Panel().Next();
    Panel().RewardedWatch();
    EXPECT_FALSE(AdsManager::rewardedPending()) << "no video once the panel has paid";
    Run(0.5);
    EXPECT_EQ(GameManager::Diamond(), kSavedDiamonds + kJuryDiamonds);
}

TEST_F(LevelCompletedTest, APayOutOnAFullDiamondCountHoldsItAtTheMost) {
    // Adding the award of 40 would pass the largest 32-bit value by 30, and signed overflow is
    // undefined in C++. The sum has to stop at the maximum and not wrap into a negative count.
    GameManager::SetDiamond(INT32_MAX - 10);
    OpenPanel(5.0f);
    Panel().Next();
    Frame();
    EXPECT_EQ(GameManager::Diamond(), INT32_MAX);
}

TEST_F(LevelCompletedTest, CollectDuringAPendingClaimPaysTheBaseAndTheVideoPaysNothingMore) {
    OpenPanel(5.0f);
    Frame();
    Panel().RewardedWatch();
    ASSERT_TRUE(AdsManager::rewardedPending());
    Panel().RewardedWatch();  // a second claim while the first video plays asks for nothing
    // Collect pays while the video is still running. When the video later finishes as watched, its
    // callback must see that the panel has paid and leave both the award and the saved count
    // alone.
    Panel().Next();
    Run(hl::HouseAdNetwork::kRewardedLength + 0.5);
    EXPECT_EQ(Pay(), kJuryDiamonds);
    EXPECT_EQ(GameManager::Diamond(), kSavedDiamonds + kJuryDiamonds);
}

TEST_F(LevelCompletedTest, AfterPayingTheCoinsFlyHomeTheCoverClosesAndTheNextLevelLoads) {
    OpenPanel();
    Run(1.2);
    Panel().Next();
    CoinAnimator& coins = *Panel().coinAnimator;
    // The panel fades out within the next few tenths of a second. Were the coins still its
    // children they would fade with it, so they are moved under the screen's controller before the
    // fade.
    EXPECT_EQ(coins.transform().parent(), &UIController::instance->transform()) << "the coins outlive the panel's fade";
    EXPECT_EQ(coins.target, UIController::instance->imgDiamondBar);
    Run(0.3);
    EXPECT_EQ(Panel().gameObject().GetComponent<hl::CanvasGroup>()->alpha, 0.0f);
    // Taken before the exit begins, so that the checks below measure only the load that paying
    // brings about.
    const int loads = World::Get().sceneLoadCount();
    Run(1.2);
    for (hl::Transform* coin : coins.transform().children()) EXPECT_EQ(coin->localScale(), glm::vec3(0.0f));
    // About one and a half seconds after paying, the coins have shrunk to nothing and the cover is
    // partway between its left rest and the centre. The scene must not load yet, or the player
    // would see the change. By 2.2 seconds the load has happened once.
    const float cover = UIController::instance->transition->anchoredPosition().x;
    EXPECT_GT(cover, UIController::kCoverLeft);
    EXPECT_LT(cover, UIController::kCoverCentre) << "the cover is sliding in";
    EXPECT_EQ(World::Get().sceneLoadCount(), loads);
    Run(0.7);
    EXPECT_EQ(World::Get().sceneLoadCount(), loads + 1);
    EXPECT_EQ(World::Get().activeScene(), scenes::kRun);
}

TEST_F(LevelCompletedTest, StopPauseAndResumeWriteTheirErrorLines) {
    OpenPanel();
    Run(0.3);
    // Capturing starts after the panel is open, so the text holds the lines of these three calls
    // and nothing from the start-up. The comparison is exact, so an extra line fails it as well.
    LogCapture log;
    Dial().Pause();
    const float paused = Needle();
    Run(0.3);
    EXPECT_EQ(Needle(), paused);
    Dial().Resume();
    Run(0.3);
    EXPECT_EQ(Needle(), paused) << "Resume never restarts a paused swing";
    Dial().Stop();
    EXPECT_EQ(log.text(), "error: Pause\nerror: Resume\nerror: Stop\n");
}

struct CoinTargetCase {
    const char* what;
    bool preset;  // the animator was given a target in the scene
    bool given;   // a target is passed in
    const char* expected;  // "preset", "given" or "counter"
};

class CoinTargetTest : public LevelCompletedTest, public ::testing::WithParamInterface<CoinTargetCase> {};

// A target set in the scene wins; else the one passed in; else the diamond counter. The coins
// come down on it.
TEST_P(CoinTargetTest, TheCoinsFlyToTheSceneTargetElseTheOneGivenElseTheCounter) {
    const CoinTargetCase& c = GetParam();
    OpenPanel();
    CoinAnimator& coins = *Panel().coinAnimator;
    hl::GameObject& preset = hl::GameObject::Create("preset target");
    // The two targets are placed far apart, so a coin that flies to the wrong one does not come
    // near the expected one.
    preset.transform().SetPosition({-300.0f, 900.0f, 0.0f});
    hl::GameObject& given = hl::GameObject::Create("given target");
    given.transform().SetPosition({400.0f, 100.0f, 0.0f});
    // Assigned before the animation starts, since the choice is made inside that call and must
    // leave an existing target alone.
    if (c.preset) coins.target = &preset;
    coins.AnimateCoinsTo(c.given ? &given : nullptr, false);
    const std::string expected = c.expected;
    const hl::GameObject* to = expected == "preset" ? &preset : expected == "given" ? &given : UIController::instance->imgDiamondBar.get();
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(coins.target.get(), to);
    hl::Transform& first = *coins.transform().children().front();
    // The first coin's starting distance serves as the yardstick: passing means coming within a
    // twentieth of it.
    const float start = glm::distance(first.position(), to->transform().position());
    float nearest = start;
    bool burst = false;
    bool vanished = false;
    for (int frame = 0; frame < static_cast<int>(1.5f / kStep) && !vanished; ++frame) {
        Frame();
        // A scale of zero means either "not burst out yet" or "already arrived". `burst` tells
        // them apart: before the coin has been seen, zero is just the wait, and afterwards it ends
        // the loop. Hidden frames skip the distance, so a coin that was moved while invisible does
        // not count as having flown there.
        if (first.localScale().x == 0.0f) {
            vanished = burst;
            continue;
        }
        burst = true;
        nearest = std::min(nearest, glm::distance(first.position(), to->transform().position()));
    }
    EXPECT_TRUE(vanished) << "the coin burst out and vanished into its target";
    EXPECT_LT(nearest, 0.05f * start);
}

INSTANTIATE_TEST_SUITE_P(Targets, CoinTargetTest,
                         ::testing::Values(CoinTargetCase{"SceneTargetOnly", true, false, "preset"},
                                           CoinTargetCase{"SceneTargetBeatsTheGivenOne", true, true, "preset"},
                                           CoinTargetCase{"GivenOnly", false, true, "given"},
                                           CoinTargetCase{"NeitherGoesToTheCounter", false, false, "counter"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The dial's fades take the in-out sine: a third of the way in time is a quarter of the way in alpha.
TEST_F(LevelCompletedTest, TheDialFadesInAndOutOverItsOwnTimesWithAnInOutSine) {
    struct Case {
        const char* what;
        void (AnimatedMultiplier::*fade)();
        float from, to, seconds;
    };
    const Case cases[] = {
        {"show", &AnimatedMultiplier::Show, 0.0f, 1.0f, AnimatedMultiplier::kShowSeconds},
        {"hide", &AnimatedMultiplier::Hide, 1.0f, 0.0f, AnimatedMultiplier::kHideSeconds},
    };
    OpenPanel();
    hl::CanvasGroup& group = *Dial().layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set by hand so that both fades start from a known end, whatever opening the panel or the
        // previous row left behind.
        group.alpha = c.from;
        (Dial().*c.fade)();
        Run(c.seconds / 3.0f);
        // The curve is (1 - cos(pi t)) / 2. At t = 1/3 that is (1 - 0.5) / 2 = 0.25, so the
        // showing fade stands at 0.25 and the hiding one at 0.75.
        EXPECT_NEAR(group.alpha, c.from + (c.to - c.from) * 0.25f, 0.03f);
        // Ends half a frame before the fade's full time, and the single frame after it goes half a
        // frame past. The end is so pinned to one frame without resting on exact float sums.
        Run(c.seconds * 2.0f / 3.0f - 0.5f * kStep);
        EXPECT_NE(group.alpha, c.to) << "not there before its time";
        Run(kStep);
        EXPECT_EQ(group.alpha, c.to);
    }
}

// The jump punches the needle along its own up (44 degrees off the dial's), 12 units at most, over
// and over; stopping it completes the punch, which leaves the needle where it stood.
TEST_F(LevelCompletedTest, TheArrowJumpsAlongTheNeedleUntilStoppedAndLandsWhereItStood) {
    OpenPanel(44.0f);
    // Ends the swing first, so that the jump is the only thing moving the needle and its angle can
    // be compared at the end.
    Dial().Stop();
    hl::Transform& needle = Dial().arrow->transform();
    const glm::vec3 rest = needle.localPosition();
    // The needle's own up axis in its parent's space. It has unit length, which the distance check
    // in the loop relies on.
    const glm::vec3 along = needle.localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    Dial().PlayArrowJump();
    float furthest = 0.0f;
    float furthestInSecondJump = 0.0f;
    // Covers the length of two jumps, so that a single jump that does not repeat is caught by the
    // second maximum.
    for (int frame = 1; frame <= static_cast<int>(2.0f * AnimatedMultiplier::kJumpSeconds / kStep); ++frame) {
        Frame();
        const glm::vec3 offset = needle.localPosition() - rest;
        // The cross product with a unit vector has the length of the offset's sideways part, so it
        // is zero as long as the needle moves along its own line in either direction.
        EXPECT_NEAR(glm::length(glm::cross(offset, along)), 0.0f, 1e-3f) << "frame " << frame << " off the needle's line";
        EXPECT_LE(glm::length(offset), AnimatedMultiplier::kJumpUnits + 1e-3f) << "frame " << frame;
        furthest = std::max(furthest, glm::length(offset));
        if (frame * kStep > AnimatedMultiplier::kJumpSeconds) furthestInSecondJump = std::max(furthestInSecondJump, glm::length(offset));
    }
    EXPECT_GT(furthest, AnimatedMultiplier::kJumpUnits / 2);
    EXPECT_GT(furthestInSecondJump, AnimatedMultiplier::kJumpUnits / 2) << "the jump repeats";
    // Goes a little way into the next jump, so that the stop comes while the needle may be
    // displaced. The position must return exactly, because leftovers would add up over repeated
    // stops.
    Run(0.1);
    Dial().StopArrowJump();
    EXPECT_EQ(needle.localPosition(), rest);
    Run(0.3);
    EXPECT_EQ(needle.localPosition(), rest);
    EXPECT_EQ(Needle(), 44.0f) << "the needle keeps its angle";
}

// The coins chime as they burst out; with sound off, nothing.
class PanelSoundTest : public LevelCompletedTest, public ::testing::WithParamInterface<bool> {
protected:
    bool muted() const { return GetParam(); }
};

// The three ways a claim can sound: with no video in the way, with effects muted, and with a video
// opening over it. The last differs from muted in that the cues do start but are held.
enum class ClaimSound { Heard, Muted, UnderTheVideo };

class ClaimSoundTest : public LevelCompletedTest, public ::testing::WithParamInterface<ClaimSound> {};

// The claim clicks and the needle stops with its sound; muted nothing sounds, and the
// video the claim opens holds every sound until it closes.
TEST_P(ClaimSoundTest, TheClaimClicksAndTheNeedleStopsWithItsSound) {
    const ClaimSound mode = GetParam();
    // With no video to offer the claim is refused at once and audio is not paused, so the heard
    // and muted cases can listen straight away. The third case keeps the default ads, where a
    // video opens.
    if (mode != ClaimSound::UnderTheVideo) hl::LaunchOptions::SetAdsMode(hl::LaunchOptions::kAdsNone);
    OpenPanel(5.0f);
    Frame();
    hl::test::SoundFrames sound;
    if (mode == ClaimSound::Muted) Sfx::SetMuted(true);
    Click(controls::kClaimButton);
    // The index of the latest recorded frame, the one the click ended in; the sound has to start
    // within a frame of it.
    const size_t release = sound.frames() - 1;
    ASSERT_FALSE(Dial().active) << "the needle did not stop";
    // These ask whether a cue has been started, not whether it can be heard. Under the video both
    // are started although the output stays silent, so they are true there too.
    EXPECT_EQ(hl::test::SoundFrames::Sounding(SfxCue::Button), mode != ClaimSound::Muted);
    EXPECT_EQ(hl::test::SoundFrames::Sounding(SfxCue::MultiplierStop), mode != ClaimSound::Muted);
    switch (mode) {
        case ClaimSound::Heard:
            Run(0.1);
            EXPECT_TRUE(sound.SoundStartsWithinAFrameOf(release));
            break;
        case ClaimSound::Muted:
            Run(0.1);
            EXPECT_TRUE(sound.Silent());
            break;
        case ClaimSound::UnderTheVideo:
            ASSERT_TRUE(AdsManager::rewardedPending());
            // Stops half a second before the video's end. The pending check that follows proves
            // that the video was open the whole time the silence was measured.
            Run(hl::HouseAdNetwork::kRewardedLength - 0.5);
            ASSERT_TRUE(AdsManager::rewardedPending()) << "the video closed early";
            EXPECT_TRUE(sound.Silent());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, ClaimSoundTest,
                         ::testing::Values(ClaimSound::Heard, ClaimSound::Muted, ClaimSound::UnderTheVideo),
                         [](const auto& info) {
                             switch (info.param) {
                                 case ClaimSound::Heard: return std::string("Heard");
                                 case ClaimSound::Muted: return std::string("Muted");
                                 case ClaimSound::UnderTheVideo: return std::string("UnderTheVideo");
                             }
                             // Reached only by a value outside the enumerators; the function needs
                             // a return on that path as well.
                             return std::string();
                         });

TEST_P(PanelSoundTest, TheCoinsChimeAsTheyBurstOut) {
    OpenPanel();
    Run(1.2);
    hl::test::SoundFrames sound;
    if (muted()) Sfx::SetMuted(true);
    Panel().Next();
    CoinAnimator& coins = *Panel().coinAnimator;
    // True once at least one coin has a size; before that they are all scaled to zero.
    const auto burst = [&coins] {
        for (hl::Transform* coin : coins.transform().children())
            if (coin->localScale().x > 0.0f) return true;
        return false;
    };
    bool chimed = false;
    // Steps frame by frame and stops in the first frame with a visible coin, so the sound can be
    // tied to that frame. The limit of 60 frames turns a burst that does not come into a failed
    // assertion, not an endless loop.
    for (int i = 0; i < 60 && !burst(); ++i) {
        Frame();
        // Remembers a chime from an earlier frame of the loop too, because a short cue could be
        // over by the time the first coin shows.
        chimed = chimed || hl::test::SoundFrames::Sounding(SfxCue::Coins);
    }
    ASSERT_TRUE(burst()) << "no coin burst out";
    const size_t first = sound.frames() - 1;
    EXPECT_EQ(chimed, !muted());
    // Gives a late sound the time to reach the recording, so that silence when muted means more
    // than a sound that has not started yet.
    Run(0.1);
    if (muted()) EXPECT_TRUE(sound.Silent());
    else EXPECT_TRUE(sound.SoundStartsWithinAFrameOf(first));
}

INSTANTIATE_TEST_SUITE_P(Sound, PanelSoundTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Muted" : "On"); });

}  // namespace
