#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "content/DressingSnapshot.h"
#include "content/RunContent.h"
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/runtime/HeapCounter.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/Sfx.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/FashionDesigner.h"
#include "game/services/AdsManager.h"
#include "game/ui/UpgradeButton.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace hl::app {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// A fixed step makes frame counts stand for game time whatever the machine's speed: 60 frames are
// one second, so `2 * kMinuteOfFrames` is 7200 frames or two minutes.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kMinuteOfFrames = 60 * 60;

using test::Lines;

// Equal generators give equal draws from here on.
bool SameState(RandomStream a, RandomStream b) {
    // Both generators are copies, so these draws don't advance the shared one. Four equal draws
    // are taken as proof of equal state.
    for (int i = 0; i < 4; ++i)
        if (a.NextU32() != b.NextU32()) return false;
    return true;
}

// A short track of one gate for runs whose end is known in advance.
content::RunContent OneGateTrack(int32_t price) {
    content::RunContent c;
    Level level;
    level.gateCount = 1;
    // The gate then asks exactly `price`: 500 shows up as "0/500" in the failure line.
    level.gateMoneyMinValue = price;
    level.decreaseMoneyValueMax = 1;
    // The level goes into both lists, so the run gets the same gate whichever list it is picked
    // from.
    c.levels.allLevels = {level};
    c.levels.allLevelsGeneral = {level};
    c.track.gateGroups = {{6.0f, {-0.9f, 0.9f}}};
    c.track.endZ = 14.0f;
    return c;
}

// Three gates of models priced `price`: a room of three models to dress.
content::RunContent ThreeGateTrack(int32_t price) {
    content::RunContent c = OneGateTrack(price);
    c.levels.allLevels[0].gateCount = c.levels.allLevelsGeneral[0].gateCount = 3;
    c.track.gateGroups = {{6.0f, {-0.9f, 0.9f}}, {12.0f, {-0.9f, 0.9f}}, {18.0f, {-0.9f, 0.9f}}};
    c.track.endZ = 26.0f;
    return c;
}

// The part of a level line that tells how the room was dressed: "dressed in N drags, score S".
std::string Dressing(const std::string& line) {
    const size_t from = line.find("dressed in ");
    if (from == std::string::npos) return "";
    return line.substr(from, line.find(';', from) - from);
}

class AutoplayBotTest : public test::FreshProcess {
protected:
    // Level, money and `UseTrack` have to be set after this: registering the scenes again would
    // put the game's own run scene back in place of the test's track.
    void SetUp() override {
        FreshProcess::SetUp();
        Prefs::Open(dir.path());
        RemoteConfig::Load(dir.path());
        content::RegisterScenes();
    }

    // Lays the run scene on `c` instead of the game's own track (kept alive by the fixture).
    void UseTrack(content::RunContent c) {
        track = std::move(c);
        // `track` is read when the scene is built, not here, so a retry that loads the run scene
        // again lays the same track.
        World::Get().RegisterScene(scenes::kRun, [this] { content::BuildRunScene(track); });
    }

    // Plays from the boot scene until the bot finishes or `frames` have run; returns the frames run.
    // `watch` runs after every frame.
    int Play(AutoplayBot& bot, int frames, bool checkRandom = false, const std::function<void()>& watch = {}) {
        World::Get().LoadScene(scenes::kBoot);
        for (int frame = 0; frame < frames; ++frame) {
            const RandomStream before = Random::shared();
            const bool goOn = bot.BeforeFrame();
            if (checkRandom && !SameState(before, Random::shared())) {
                ADD_FAILURE() << "the bot drew from the shared generator before frame " << frame;
                return frame;
            }
            if (!goOn) return frame;
            World::Get().Step(step(frame));
            Input::EndFrame();
            if (watch) watch();
            if (stopWhen && stopWhen()) return frame + 1;
        }
        return frames;
    }

    std::function<float(int frame)> step = [](int) { return kDt; };  // each frame's step, seconds
    std::function<bool()> stopWhen;  // checked after every frame: true ends the play
    test::TempDir dir;
    content::RunContent track;
    std::ostringstream out;
};

TEST_F(AutoplayBotTest, PlaysTheFirstLevelWithTheDefaultSaveWithoutDrawingFromTheSharedGenerator) {
    AutoplayBot bot({.levels = 1}, out);
    std::optional<float> arrivalScore;  // as the room opens, before any drag
    Play(bot, 2 * kMinuteOfFrames, true, [&] {
        // The watcher runs after every frame, but this keeps the first score, the one the drags
        // have to beat.
        if (arrivalScore) return;
        const nlohmann::json room = content::DressingSnapshot();
        if (room.is_object() && !room["models"].empty()) arrivalScore = GarmentPlanner::Score(room);
    });
    EXPECT_EQ(bot.outcome(), AutoplayBot::Outcome::Played) << out.str();
    EXPECT_EQ(GameManager::Level(), 1);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_THAT(lines[0], StartsWith("level 1: run passed, "));
    const std::string diamonds = std::to_string(GameManager::Diamond());
    EXPECT_THAT(lines[0], EndsWith("; " + diamonds + " diamonds (base " + diamonds + ")")) << "collected: the base is what was paid";
    int drags = -1;
    float score = -1.0f;
    // The number of cash/price pairs varies, so the second half of the line is located by its text
    // and read from there.
    const size_t dressed = lines[0].find("; dressed in ");
    ASSERT_NE(dressed, std::string::npos) << lines[0];
    ASSERT_EQ(std::sscanf(lines[0].c_str() + dressed, "; dressed in %d drags, score %f", &drags, &score), 2) << lines[0];
    // Without this check, a play that never reached the dressing room would dereference an empty
    // optional below.
    ASSERT_TRUE(arrivalScore);
    EXPECT_GT(drags, 0);
    EXPECT_GT(score, *arrivalScore) << "the drags carried garments to the models whose targets ask for them";
}

TEST_F(AutoplayBotTest, AFailedRunIsRetriedUntilItGivesUp) {
    struct Case {
        const char* name;
        int32_t price;
        int32_t startingMoney;
        std::string failure;
    };
    // The first two cases hire nobody, as cash must exceed the price: 100 against 100 is not
    // enough. In the third, 100 against 10 does hire one model, but the run still fails at its end
    // with just one.
    const Case cases[] = {
        {"no model affordable", 500, 0, "level 1: failed at gate 1; cash/price at gates 0/500"},
        {"cash equal to the price", 100, 100, "level 1: failed at gate 1; cash/price at gates 100/100"},
        {"one model hired", 10, 100, "level 1: failed at the end with 1 model hired; cash/price at gates 100/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is built once for the whole test, so each case has to reset the shared state
        // itself and then lay its track.
        SetUp();
        UseTrack(OneGateTrack(c.price));
        GameManager::SetStartingMoney(c.startingMoney);
        out.str("");
        AutoplayBot bot({.levels = 1}, out);
        Play(bot, 2 * kMinuteOfFrames);
        EXPECT_EQ(bot.outcome(), AutoplayBot::Outcome::CannotGoOn);
        // All failures but the last end in ", retrying". If `kMaxRuns` were 3, that would give two
        // such lines, one without the ending, and the stopping line.
        std::vector<std::string> expected(AutoplayBot::kMaxRuns - 1, c.failure + ", retrying");
        expected.push_back(c.failure);
        expected.push_back("autoplay: stopping at level 1: failed " + std::to_string(AutoplayBot::kMaxRuns) + " runs");
        EXPECT_EQ(Lines(out.str()), expected);
        // The exact count also shows that no failed run went on to the dressing room.
        EXPECT_EQ(World::Get().sceneLoadCount(), 1 + AutoplayBot::kMaxRuns) << "the boot scene, then every run";
        EXPECT_EQ(GameManager::Level(), 0);
    }
}

// The bot's run in play makes nothing on the heap: every frame from the one after the designer
// sets off until she reaches the end trigger, the bot steering her to notes, past hazards and
// into gates and the game with its sound, allocates nothing. Sanitizer builds count nothing.
TEST_F(AutoplayBotTest, ItsRunInPlayAllocatesNothing) {
    if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
    Sfx::Load(false);  // the effects are made at launch
    const auto walking = [] { return GameManager::instance && GameManager::instance->move; };
    const auto atTheEnd = [] { return FashionDesigner::instance && FashionDesigner::instance->runEnded(); };
    step = [](int) {
        Sfx::AfterFrame(kDt);  // the last frame's sound, mixed as the headless loop does
        return kDt;
    };
    bool setOff = false;
    int walked = 0;
    int64_t total = 0;
    int64_t before = 0;
    std::string first;
    stopWhen = [&] { return setOff && (!walking() || atTheEnd()); };
    AutoplayBot bot({.levels = 1}, out);
    Play(bot, 2 * kMinuteOfFrames, false, [&] {
        const int64_t made = HeapCounter::allocations() - before;
        if (setOff && walking() && !atTheEnd()) {  // a frame of her walk (the end's own set-up is not)
            if (made > 0 && first.empty()) first = "frame " + std::to_string(walked) + ": " + std::to_string(made);
            total += made;
            ++walked;
        }
        setOff = setOff || walking();
        before = HeapCounter::allocations();
    });
    ASSERT_TRUE(atTheEnd()) << "she stopped short of the end, after " << walked << " frames: " << out.str();
    EXPECT_EQ(total, 0) << "over " << walked << " frames of her walk; the first at " << first;
}

// At a later level's first prompt the buying policy spends the diamonds on upgrades,
// one press at a time until none is affordable, and only then taps to start.
TEST_F(AutoplayBotTest, TheBuyingPolicySpendsTheDiamondsOnUpgradesBeforeTheFirstTap) {
    constexpr int32_t kDiamonds = 1500;
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy ? "buy" : "none");
        SetUp();
        GameManager::SetLevel(2);  // upgrades show after the first level
        GameManager::SetDiamond(kDiamonds);
        // Adds up both upgrade levels, so one purchase of either kind raises the sum by one.
        const auto upgradeLevels = [] { return GameManager::StartingCoinLevel() + GameManager::PassiveIncomeLevel(); };
        const int before = upgradeLevels();
        AutoplayBot bot({.levels = 1, .buyUpgrades = buy}, out);
        int boughtAtTap = -1;
        // A quarter of 3600 frames is 900, or 15 game seconds.
        Play(bot, kMinuteOfFrames / 4, false, [&] {  // past the intro and into the run
            const GameManager* session = GameManager::instance.get();
            // Notes the purchases at the first frame in which the run is moving; -1 means that it
            // hasn't happened yet. Comparing this with the total at the end shows whether
            // something was bought later.
            if (boughtAtTap < 0 && session != nullptr && session->move)
                boughtAtTap = upgradeLevels() - before;
        });
        ASSERT_GE(boughtAtTap, 0) << "the run never started";
        const int bought = upgradeLevels() - before;
        EXPECT_EQ(bought, boughtAtTap) << "nothing is bought once the run has started";
        if (!buy) {
            EXPECT_EQ(bought, 0);
            EXPECT_GE(GameManager::Diamond(), kDiamonds);
            continue;
        }
        EXPECT_GT(bought, 0);
        EXPECT_LE(bought, UpgradePilot::kMaxPerLevel);
        // Bought through the buttons: each level up cost its price on the curve, and every
        // starting-cash level added its cash.
        int32_t spent = 0;
        // Going from level `l` to `l + 1` costs the price at `l`, so the level reached is not
        // charged: two steps up from default level d cost `At(d) + At(d + 1)`.
        for (int32_t l = GameManager::kDefaultUpgradeLevel; l < GameManager::StartingCoinLevel(); ++l) spent += UpgradeButton::kCoinPrices.At(l);
        for (int32_t l = GameManager::kDefaultUpgradeLevel; l < GameManager::PassiveIncomeLevel(); ++l) spent += UpgradeButton::kIncomePrices.At(l);
        EXPECT_EQ(GameManager::Diamond(), kDiamonds - spent);
        // Starting cash was zero before, so it must equal the levels gained times the step: two
        // levels give twice the step.
        EXPECT_EQ(GameManager::StartingMoney(),
                  (GameManager::StartingCoinLevel() - GameManager::kDefaultUpgradeLevel) * UpgradeButton::kStartingMoneyStep);
    }
}

// A full-screen ad takes every press: the bot waits each one out, so an interstitial
// after nearly every swap leaves the room dressed as it is without ads.
TEST_F(AutoplayBotTest, AnInterstitialAfterEachSwapCostsTheDressingNothing) {
    constexpr int32_t kLevel = 2;  // interstitials may show from here on
    float score[2] = {-1.0f, -1.0f};  // the room's accuracy as the runway opens, percent
    for (const bool ads : {false, true}) {
        SCOPED_TRACE(ads ? "ads" : "no ads");
        SetUp();
        UseTrack(ThreeGateTrack(10));
        GameManager::SetStartingMoney(100);
        GameManager::SetLevel(kLevel);
        LaunchOptions::SetAdsMode(ads ? LaunchOptions::kAdsFill : LaunchOptions::kAdsNone);
        LaunchOptions::SetRemoteOverride("interstitial_freq", "1");  // seconds: the shortest pacing
        LaunchOptions::SetRemoteOverride("first_inter_level", std::to_string(kLevel));
        // The wall clock goes with the game's unscaled time, so the pacing is counted in play.
        LocalClock::SetSource([] { return LocalClock::kUnixEpochTicks + static_cast<int64_t>(Time::unscaledTimeAsDouble() * 1e7); });
        AutoplayBot bot({.levels = 1}, out);
        int adFramesInRoom = 0;
        stopWhen = [] { return World::Get().activeScene() == scenes::kRunway; };
        Play(bot, 2 * kMinuteOfFrames, false, [&] {
            adFramesInRoom += World::Get().activeScene() == scenes::kDressing && AdsManager::adOnScreen();
        });
        ASSERT_EQ(World::Get().activeScene(), scenes::kRunway) << out.str();
        ASSERT_NE(ClothesManager::instance, nullptr);
        score[ads] = ClothesManager::instance->score;
        if (ads) {
            EXPECT_GT(adFramesInRoom, 2 * 60) << "more than one interstitial showed in the room";
        }
    }
    EXPECT_GT(score[0], 0.0f);
    EXPECT_EQ(score[1], score[0]);
}

// A window's frames are long and uneven: the bot waits for each drop to settle in
// seconds, not frames, and dresses the room as it does at an even 60 frames a second.
TEST_F(AutoplayBotTest, LongAndUnevenFramesDressTheRoomAlike) {
    struct Case {
        const char* name;
        std::function<float(int)> step;
    };
    const Case cases[] = {
        {"even", [](int) { return kDt; }},
        {"long and uneven", [](int frame) { return frame % 2 == 0 ? 0.1f : 0.03f; }},
    };
    std::string even;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        UseTrack(ThreeGateTrack(10));
        GameManager::SetStartingMoney(100);
        GameManager::SetLevel(1);  // the meters count from here on
        step = c.step;
        out.str("");
        AutoplayBot bot({.levels = 1}, out);
        Play(bot, 2 * kMinuteOfFrames);
        EXPECT_EQ(bot.outcome(), AutoplayBot::Outcome::Played) << out.str();
        const std::vector<std::string> lines = Lines(out.str());
        ASSERT_EQ(lines.size(), 1u) << out.str();
        if (even.empty()) even = Dressing(lines[0]);
        EXPECT_EQ(Dressing(lines[0]), even);
    }
    EXPECT_NE(even.find("score"), std::string::npos);
}

TEST_F(AutoplayBotTest, ALevelThatTakesTooLongLeavesTheBotStuck) {
    UseTrack(OneGateTrack(10));
    // 100 in cash against a price of 10 means the gate can be paid, so the two-second limit is
    // what ends this play.
    GameManager::SetStartingMoney(100);
    AutoplayBot bot({.levels = 1, .levelSeconds = 2.0}, out);
    const int frames = Play(bot, kMinuteOfFrames);
    EXPECT_EQ(bot.outcome(), AutoplayBot::Outcome::Stuck);
    // Two seconds are 120 frames, and up to 180 are accepted. `Play` would have allowed 3600, so a
    // count this low shows that the bot gave up by itself.
    EXPECT_LT(frames, 3 * 60);
    EXPECT_EQ(bot.stuckMessage(), "autoplay: level 1 did not finish within 2 s");
    // The bot keeps the stuck message for its caller to fetch and writes nothing to `out`.
    EXPECT_EQ(out.str(), "");
}

TEST_F(AutoplayBotTest, RunningOutOfFramesIsSaidOnce) {
    AutoplayBot bot({.levels = 1}, out);
    Play(bot, 30);
    // The caller ran out of frames, not the bot, so this writes the line but leaves the outcome at
    // `Playing`.
    bot.EndedEarly("time is up");
    EXPECT_EQ(bot.outcome(), AutoplayBot::Outcome::Playing);
    EXPECT_EQ(out.str(), "autoplay: time is up during level 1\n");
}

}  // namespace
}  // namespace hl::app
