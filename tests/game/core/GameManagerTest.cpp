/*
 * Checks GameManager's saved values, idle income, ad timing, start of a run and seeding. The
 * fixture opens a real save directory and replaces the clock with a counter, so a test ages a
 * stored stamp by arithmetic on kNow instead of waiting. Static members are called directly on
 * that save, while tests of waking, Start and StartGame build the component inside a World scope
 * and step the world where frames matter. Static values outlast a table row, so each row sets what
 * it depends on again.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "content/CoreObjects.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/RemoteHandler.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempDir.h"

using hl::test::TempDir;

using hl::content::BuildGameManager;
using hl::content::BuildRemoteHandler;
using hl::LocalClock;
using hl::Prefs;
using hl::World;

namespace {

constexpr int64_t kNow = 638'000'000'000'000'000;  // a moment in 2022, in ticks
constexpr int64_t kTicksPerMinute = 60 * LocalClock::kTicksPerSecond;

// A real save in a fresh directory and a clock that stands still until moved.
class SessionTest : public hl::test::FreshProcess {
protected:
    // The clock source captures this and reads now on each query, so a test moves time by changing
    // now and need not install another source.
    void SetUp() override {
        FreshProcess::SetUp();
        Prefs::Open(dir.path());
        LocalClock::SetSource([this] { return now; });
    }
    static std::string Stamp(int64_t ticks) { return LocalClock::Format(ticks); }

    TempDir dir;
    int64_t now = kNow;
};

TEST_F(SessionTest, FreshSaveReadsEveryDefault) {
    EXPECT_EQ(GameManager::Level(), 0);
    EXPECT_EQ(GameManager::Diamond(), 0);
    EXPECT_EQ(GameManager::StartingMoney(), 0);
    EXPECT_EQ(GameManager::StartingCoinLevel(), 1);
    EXPECT_EQ(GameManager::PassiveIncomeLevel(), 1);
    EXPECT_EQ(GameManager::Money(), 0);
    // Reading the defaults must not create the income stamp, because an absent stamp is what marks
    // a first launch.
    EXPECT_FALSE(Prefs::HasKey(GameManager::kLastIncomeCheckTimeKey));
}

TEST_F(SessionTest, PropertiesWriteThroughToTheSaveFile) {
    GameManager::SetLevel(7);
    GameManager::SetDiamond(120);
    GameManager::SetStartingMoney(150);
    GameManager::SetStartingCoinLevel(4);
    GameManager::SetPassiveIncomeLevel(9);
    GameManager::SetMoney(33);
    // Closing and reopening makes the reads below come from the directory. The keys are spelled
    // out, mixed capitals included, because a renamed key would lose the value in existing saves.
    Prefs::Close();
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetInt("level"), 7);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 120);
    EXPECT_EQ(Prefs::GetInt("startingMoney"), 150);
    EXPECT_EQ(Prefs::GetInt("StartingCoinLevel"), 4);
    EXPECT_EQ(Prefs::GetInt("PassiveIncomeLevel"), 9);
    EXPECT_EQ(Prefs::GetInt("Money"), 33);
}

TEST_F(SessionTest, IncomePerMinuteGrowsWithTheUpgradeLevel) {
    // The rate is 1 + (level - 1) / 60 diamonds a minute: level 31 gives 1 + 30/60 = 1.5. Level 2
    // shows that a single upgrade counts and is not lost to integer division.
    const std::vector<std::pair<int32_t, float>> cases = {{1, 1.0f}, {31, 1.5f}, {61, 2.0f}, {2, 1.0f + 1.0f / 60.0f}};
    for (auto [level, expected] : cases) {
        GameManager::SetPassiveIncomeLevel(level);
        EXPECT_FLOAT_EQ(GameManager::IncomePerMinute(), expected) << "level " << level;
    }
}

struct IncomeCase {
    const char* name;
    int32_t passiveLevel;
    std::optional<std::string> storedStamp;  // nullopt: key absent
    int32_t expectedIncome;
};

TEST_F(SessionTest, PassiveIncomeFollowsTheTimeAway) {
    // Income is minutes away times the rate, rounded half to even and held between 0 and 300. At
    // level 1, 600 minutes would give 600 and is cut to 300; at level 31, 90 * 1.5 = 135. A stamp
    // ahead of the clock pays 0, and the INT32_MAX row must reach the cap without overflowing on
    // the way.
    const std::vector<IncomeCase> cases = {
        {"first launch", 1, std::nullopt, 0},
        {"ten hours at level 1, clamped", 1, Stamp(kNow - 600 * kTicksPerMinute), 300},
        {"90 minutes at level 31", 31, Stamp(kNow - 90 * kTicksPerMinute), 135},
        {"2.5 diamonds round to even", 1, Stamp(kNow - 5 * kTicksPerMinute / 2), 2},
        {"3.5 diamonds round to even", 1, Stamp(kNow - 7 * kTicksPerMinute / 2), 4},
        {"clock moved backwards", 1, Stamp(kNow + 90 * kTicksPerMinute), 0},
        {"stamp of a long-past moment at a huge level", INT32_MAX, "0", 300},
        {"stamp that is not a number counts as absent", 1, "12:30", 0},
        {"signed stamp counts as absent", 1, "-5", 0},
    };
    for (const IncomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without a stamp need the key to be truly absent, not left over from the row before.
        Prefs::DeleteAll();
        GameManager::SetDiamond(10);
        GameManager::SetPassiveIncomeLevel(c.passiveLevel);
        if (c.storedStamp) Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, *c.storedStamp);

        GameManager::CheckPassiveIncome();

        EXPECT_EQ(GameManager::Diamond(), 10 + c.expectedIncome);
        // The stamp moves to the present even in rows that pay nothing, so an unreadable or future
        // stamp is replaced and income counts from now on.
        EXPECT_EQ(Prefs::GetString(GameManager::kLastIncomeCheckTimeKey), Stamp(kNow));
    }
}

TEST_F(SessionTest, PassiveIncomeNeverOverflowsTheDiamondCount) {
    // Only 100 below the maximum, while a stamp of 0 earns the full 300 at level 1, so the sum has
    // to stop at INT32_MAX.
    GameManager::SetDiamond(INT32_MAX - 100);
    Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, "0");
    GameManager::CheckPassiveIncome();
    EXPECT_EQ(GameManager::Diamond(), INT32_MAX);
}

TEST_F(SessionTest, PassiveIncomeIsPaidOnceForTheSameStretch) {
    Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, Stamp(kNow - 90 * kTicksPerMinute));
    GameManager::CheckPassiveIncome();
    // The first call moved the stamp to now, so this one finds no time elapsed. Ten more minutes
    // at one diamond each then take 90 to 100.
    GameManager::CheckPassiveIncome();
    EXPECT_EQ(GameManager::Diamond(), 90);
    now += 10 * kTicksPerMinute;
    GameManager::CheckPassiveIncome();
    EXPECT_EQ(GameManager::Diamond(), 100);
}

TEST_F(SessionTest, PassiveIncomeTellsTheDiamondLabelAfterCrediting) {
    Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, Stamp(kNow - 20 * kTicksPerMinute));
    std::vector<int32_t> shown;
    // The handler reads the balance during the raise, so a single entry of 20 shows that the
    // credit came first and the event was raised once.
    GameManager::DiamondsChanged.Subscribe([&] { shown.push_back(GameManager::Diamond()); });
    GameManager::CheckPassiveIncome();
    EXPECT_EQ(shown, std::vector<int32_t>{20});
}

struct InterstitialCase {
    const char* name;
    std::optional<std::string> storedStamp;  // nullopt: key absent
    int32_t level;
    int32_t firstInterLevel;
    bool expected;
};

TEST_F(SessionTest, InterstitialAvailabilityNeedsTheIntervalAndTheLevel) {
    const int64_t freqTicks = 30 * LocalClock::kTicksPerSecond;
    // Both limits are inclusive: exactly 30 seconds passes and one tick less fails; level 3 passes
    // a first level of 3 and level 2 does not. An absent or unreadable stamp satisfies the
    // interval, whereas a future one blocks the ad even at level 5.
    const std::vector<InterstitialCase> cases = {
        {"exactly the interval", Stamp(kNow - freqTicks), 3, 3, true},
        {"one tick short of the interval", Stamp(kNow - freqTicks + 1), 3, 3, false},
        {"below the first level", Stamp(kNow - 10 * freqTicks), 2, 3, false},
        {"first level 2 lets level index 2 through", Stamp(kNow - 10 * freqTicks), 2, 2, true},
        {"absent stamp: only the level decides", std::nullopt, 3, 3, true},
        {"absent stamp, level too low", std::nullopt, 0, 3, false},
        {"stamp in the future (clock moved back)", Stamp(kNow + freqTicks), 5, 3, false},
        {"stamp that is not a number counts as long past", "soon", 3, 3, true},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        if (c.storedStamp) Prefs::SetString(GameManager::kLastInterstitialSecondsKey, *c.storedStamp);
        GameManager::SetLevel(c.level);
        GameManager::first_inter_level = c.firstInterLevel;
        GameManager::interstitial_freq = 30;
        EXPECT_EQ(GameManager::isInterstitialAvailable(), c.expected);
    }
}

TEST_F(SessionTest, WakingWritesZeroMoneyAndTheLastOneIsTheInstance) {
    GameManager::SetMoney(480);
    GameManager* first = nullptr;
    GameManager* second = nullptr;
    {
        World::BuildScope scope;
        first = BuildGameManager().GetComponent<GameManager>();
        second = BuildGameManager().GetComponent<GameManager>();
    }
    EXPECT_EQ(GameManager::Money(), 0);
    EXPECT_EQ(GameManager::instance.get(), second);
    EXPECT_FALSE(second->move);
    EXPECT_TRUE(second->leftAndRightFree);
    EXPECT_EQ(second->currentDiamond, 0);

    // The first manager is no longer the instance, so its removal must leave the pointer to the
    // second alone; removing the second clears it.
    hl::Destroy(first->gameObject());
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(GameManager::instance.get(), second);
    hl::Destroy(second->gameObject());
    World::Get().Step(1.0f / 60);
    EXPECT_FALSE(GameManager::instance);
}

TEST_F(SessionTest, StartCopiesTheRemoteAdValuesWhenTheTuningObjectExists) {
    hl::LaunchOptions::SetRemoteOverride("ads_enabled", "false");
    hl::LaunchOptions::SetRemoteOverride("interstitial_freq", "45");
    {
        World::BuildScope scope;
        BuildRemoteHandler();
        BuildGameManager();
    }
    World::Get().Step(1.0f / 60);
    EXPECT_FALSE(GameManager::ads_enabled);
    EXPECT_EQ(GameManager::interstitial_freq, 45);
    EXPECT_EQ(GameManager::first_inter_level, 2);  // the remote default, not the initial 3
}

TEST_F(SessionTest, StartKeepsTheAdValuesWithoutATuningObject) {
    // 12 differs from the initial 30, so finding it afterwards shows that Start neither copied a
    // remote value nor restored the initial one.
    GameManager::interstitial_freq = 12;
    {
        World::BuildScope scope;
        BuildGameManager();
    }
    World::Get().Step(1.0f / 60);
    EXPECT_TRUE(GameManager::ads_enabled);
    EXPECT_EQ(GameManager::interstitial_freq, 12);
    EXPECT_EQ(GameManager::first_inter_level, 3);
}

TEST_F(SessionTest, StartGameRaisesTheEventBetweenSteeringAndMotion) {
    World::BuildScope scope;
    GameManager& session = *BuildGameManager().GetComponent<GameManager>();
    // Turned off so that steer=on can come only from StartGame. The recorded text fixes the order:
    // steering is freed, handlers run, then move is set.
    session.leftAndRightFree = false;
    std::vector<std::string> seen;
    GameManager::GameStarted.Subscribe([&] {
        seen.push_back(std::string("steer=") + (session.leftAndRightFree ? "on" : "off") +
                       " move=" + (session.move ? "on" : "off"));
    });
    session.StartGame();
    EXPECT_EQ(seen, std::vector<std::string>{"steer=on move=off"});
    EXPECT_TRUE(session.move);
    EXPECT_TRUE(session.leftAndRightFree);
}

TEST_F(SessionTest, GameStartedHandlersRunInOrderAndMayChangeTheListWhileRaised) {
    World::BuildScope scope;
    GameManager& session = *BuildGameManager().GetComponent<GameManager>();
    std::vector<std::string> calls;
    hl::Event::Token second = 0;
    // The handler captures its own token by reference while the token is still being initialised.
    // This works because it is read only when the event is raised, after Subscribe has returned.
    const hl::Event::Token first = GameManager::GameStarted.Subscribe([&] {
        calls.push_back("first");
        GameManager::GameStarted.Remove(first);
        GameManager::GameStarted.Subscribe([&] { calls.push_back("late"); });
    });
    second = GameManager::GameStarted.Subscribe([&] { calls.push_back("second"); });
    // Removing first during the raise must not make it skip second, and late, added during the
    // raise, waits for the next one.
    session.StartGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    GameManager::GameStarted.Remove(second);
    session.StartGame();
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST_F(SessionTest, StartGameWithNoSubscriberStillStartsTheRun) {
    World::BuildScope scope;
    GameManager& session = *BuildGameManager().GetComponent<GameManager>();
    session.StartGame();
    EXPECT_TRUE(session.move);
}

TEST_F(SessionTest, GenerateSeedRepeatsALevelsDraws) {
    auto draws = [] {
        std::vector<int32_t> out;
        GameManager::GenerateSeed();
        for (int i = 0; i < 5; ++i) out.push_back(hl::Random::Range(0, 1000));
        return out;
    };
    GameManager::SetLevel(4);
    const auto levelFour = draws();
    // Moves the generator on, so equal draws afterwards must come from reseeding and not from
    // leftover state.
    hl::Random::Range(0, 10);
    EXPECT_EQ(draws(), levelFour);
    GameManager::SetLevel(5);
    EXPECT_NE(draws(), levelFour);
    // Pins the seed to the level number itself: seeding with 4 by hand yields the same first draw
    // as level 4.
    hl::Random::InitState(4);
    EXPECT_EQ(hl::Random::Range(0, 1000), levelFour[0]);
}

TEST_F(SessionTest, ResetPutsTheProcessWideValuesBack) {
    // Each value is moved off its initial one first, or the checks after Reset would pass without
    // it doing anything.
    GameManager::ads_enabled = false;
    GameManager::first_inter_level = 9;
    GameManager::interstitial_freq = 99;
    GameManager::SessionStarted = true;
    GameManager::GameStarted.Subscribe([] {});
    World::Get().Reset();
    EXPECT_TRUE(GameManager::ads_enabled);
    EXPECT_EQ(GameManager::first_inter_level, 3);
    EXPECT_EQ(GameManager::interstitial_freq, 30);
    EXPECT_FALSE(GameManager::SessionStarted);
    EXPECT_EQ(GameManager::GameStarted.size(), 0u);
}

}  // namespace
