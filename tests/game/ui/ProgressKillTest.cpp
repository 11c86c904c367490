// A player's progress through the game's own write paths (passive income, both
// upgrades, the end of a level and its pay-out) survives a SIGKILL at any point:
// each change is all there or not at all.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/core/Vocabulary.h"
#include "game/ui/UpgradeButton.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunwayStage.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TempDir.h"

using hl::LocalClock;
using hl::Prefs;
using hl::World;

namespace {

constexpr int32_t kStartDiamonds = 1'000'000;  // every purchase is paid for
constexpr int32_t kLastIncomeLevelBought = 20;  // below 31 a minute away pays exactly 1 diamond
constexpr int64_t kTicksPerMinute = 60 * LocalClock::kTicksPerSecond;
constexpr int64_t kFirstStamp = 638'000'000'000'000'000;
constexpr int32_t kShowCash = 640;       // the run's cash the show holds under "Money" until the level ends
constexpr int32_t kFirstShowLevel = 6;   // past the opening levels' handicap, so the jury pays the same each show
constexpr int32_t kJurySeed = 29;        // the draws before the show, the same for every level
constexpr float kFastForward = 4.0f;     // the show's waits pass in a quarter of the frames
constexpr char kReady = 'R';
constexpr char kAtKillPoint = 'K';

// Diamonds paid for an upgrade bought up to `level` at the prices on creation (25, 50, 75, then 100).
int64_t Spent(int32_t level) {
    int64_t sum = 0;
    for (int32_t l = 1; l < level; ++l) sum += std::min(25 * l, 100);
    return sum;
}

class ProgressKillTest : public hl::test::RunwayStage {
protected:
    UpgradeButton& Button(const char* name) const { return *World::Get().Find(name)->GetComponent<UpgradeButton>(); }

    void SeedSave() {
        ASSERT_TRUE(Prefs::Open(dir.path()));
        GameManager::SetLevel(2);
        GameManager::SetDiamond(kStartDiamonds);
        Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, LocalClock::Format(kFirstStamp));
        Prefs::Close();
    }

    // The child plays on the save: a minute away, an income check, a purchase of each upgrade,
    // and again, until it is killed. With `killAtWrite` > 0 it stops just before that write.
    [[noreturn]] void PlayUntilKilled(int reportFd, int killAtWrite) {
        Prefs::Open(dir.path());
        GameManager::SessionStarted = true;
        Load(hl::test::SmallTrack(10, 40).Gate(20, {0}));
        const int64_t stamp = *LocalClock::Parse(Prefs::GetString(GameManager::kLastIncomeCheckTimeKey));
        int64_t minutes = 0;
        LocalClock::SetSource([&minutes, stamp] { return stamp + minutes * kTicksPerMinute; });
        StopBeforeWrite(reportFd, killAtWrite);
        for (;;) {
            ++minutes;
            GameManager::CheckPassiveIncome();
            Button(controls::kUpgradeStartingCoin).WatchAdOrUpgrade();
            if (GameManager::PassiveIncomeLevel() < kLastIncomeLevelBought) Button(controls::kUpgradePassiveIncome).WatchAdOrUpgrade();
        }
    }

    // From now on the child reports, then stands still just before its `killAtWrite`-th write
    // (never when 0); it reports ready at once.
    static void StopBeforeWrite(int reportFd, int killAtWrite) {
        Prefs::SetWriteHook([reportFd, killAtWrite, writes = 0](std::string_view) mutable {
            if (++writes == killAtWrite) {
                if (write(reportFd, &kAtKillPoint, 1) != 1) _exit(1);
                for (;;) pause();
            }
            return true;
        });
        if (write(reportFd, &kReady, 1) != 1) _exit(1);
    }

    // One level's end through the game's own code: the runway show on two dressed models up
    // to the reward panel, then collect, until the diamonds are credited. False if it stalls.
    bool FinishLevel() {
        World::Get().Reset();
        hl::Time::SetTimeScale(kFastForward);
        hl::Random::InitState(kJurySeed);
        Hire(2, 100.0f);
        OpenRunway();
        GameManager::SetMoney(kShowCash);
        if (!RunToPanel()) return false;
        hl::GameObject& collect = *Ui().levelCompleted->collectButton;
        if (!RunUntil([&collect] { return collect.transform().localScale().x >= 1.0f; }, 10.0f)) return false;
        const int32_t before = GameManager::Diamond();
        return Click(controls::kCollectButton) && RunUntil([before] { return GameManager::Diamond() != before; }, 5.0f);
    }

    [[noreturn]] void FinishLevelsUntilKilled(int reportFd, int killAtWrite) {
        Prefs::Open(dir.path());
        StopBeforeWrite(reportFd, killAtWrite);
        while (FinishLevel()) {}
        _exit(1);
    }

    // Kills the child once it reports `signal`, after `delayMs` more.
    static void KillAt(pid_t child, int fd, char signal, int delayMs) {
        char got = 0;
        while (read(fd, &got, 1) == 1 && got != signal) {}
        if (delayMs > 0) poll(nullptr, 0, delayMs);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    }

    // Runs one child playing `play` and kills it at a write (`killAtWrite` > 0) or `delayMs` after it is ready.
    using Play = void (ProgressKillTest::*)(int reportFd, int killAtWrite);
    static constexpr Play kFinishLevels = &ProgressKillTest::FinishLevelsUntilKilled;
    void PlayAndKill(int killAtWrite, int delayMs, Play play = &ProgressKillTest::PlayUntilKilled) {
        const auto child = hl::test::ForkWithPipe([&](int reportFd) { (this->*play)(reportFd, killAtWrite); });
        KillAt(child.pid, child.readFd, killAtWrite > 0 ? kAtKillPoint : kReady, delayMs);
        close(child.readFd);
    }

    // The save the kill left: sound, never moved aside, and every change in it whole.
    void ExpectWholeChanges(const std::string& round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(hl::test::IntegrityCheck(dir / Prefs::kFileName), "ok");
        ASSERT_TRUE(Prefs::Open(dir.path()));
        EXPECT_TRUE(hl::test::DamagedCopies(dir.path()).empty());
        const int32_t coinLevel = GameManager::StartingCoinLevel();
        const int32_t incomeLevel = GameManager::PassiveIncomeLevel();
        const int64_t stamp = *LocalClock::Parse(Prefs::GetString(GameManager::kLastIncomeCheckTimeKey));
        const int64_t minutesPaid = (stamp - kFirstStamp) / kTicksPerMinute;
        EXPECT_EQ(GameManager::StartingMoney(), 50 * (coinLevel - 1)) << "cash bought with every starting-cash level";
        EXPECT_EQ(GameManager::Diamond(), kStartDiamonds + minutesPaid - Spent(coinLevel) - Spent(incomeLevel))
            << "diamonds match the income stamp and the levels bought (coin " << coinLevel << ", income " << incomeLevel
            << ", minutes " << minutesPaid << ")";
        Prefs::Close();
    }

    // The level ends (cash reset and level advance) and pay-outs a killed save holds. A level
    // whose show ended but whose panel was not collected before the kill keeps its advance and
    // loses its diamonds, as closing the game on the panel would; `unpaid` counts those.
    void ExpectWholeLevelEnds(const std::string& round, const std::string& stoppedBefore, int32_t pay, int& unpaid) {
        SCOPED_TRACE(round + " (before a write of \"" + stoppedBefore + "\")");
        ASSERT_EQ(hl::test::IntegrityCheck(dir / Prefs::kFileName), "ok");
        ASSERT_TRUE(Prefs::Open(dir.path()));
        EXPECT_TRUE(hl::test::DamagedCopies(dir.path()).empty());
        const int32_t ended = GameManager::Level() - kFirstShowLevel;
        const int32_t money = GameManager::Money();
        const int64_t paidAll = kStartDiamonds + int64_t{pay} * (ended - unpaid);
        const bool paid = GameManager::Diamond() == paidAll;
        const bool panelOpen = ended > unpaid && GameManager::Diamond() == paidAll - pay;
        EXPECT_TRUE(paid || panelOpen) << ended << " levels ended, " << unpaid << " unpaid, diamonds "
                                       << GameManager::Diamond() << ", each show pays " << pay;
        EXPECT_TRUE(money == 0 || money == kShowCash) << money;
        if (panelOpen) {
            EXPECT_EQ(money, 0) << "the level ended with its cash reset";
        }
        if (stoppedBefore == GameManager::kLevelKey) {
            EXPECT_EQ(money, kShowCash) << "the cash reset is kept only with the level advance";
        }
        if (stoppedBefore == GameManager::kDiamondKey) {
            EXPECT_TRUE(panelOpen) << "the level ended before its pay-out";
        }
        if (panelOpen) ++unpaid;
        Prefs::Close();
    }

    hl::test::TempDir dir;
};

TEST_F(ProgressKillTest, AKillBetweenOrDuringWritesLeavesEveryChangeWholeOrAbsent) {
    SeedSave();
    // Every write of the first rounds of play (7 per round: income 2, starting cash 3, income upgrade 2)
    // is a kill point, so each batch is cut between each pair of its statements.
    constexpr int kWritesPerRound = 7;
    for (int write = 1; write <= 3 * kWritesPerRound; ++write) {
        PlayAndKill(write, 0);
        ExpectWholeChanges("kill before write " + std::to_string(write));
    }
    // Then kills at random moments, which mostly land inside commits.
    std::mt19937 random(17);
    for (int round = 0; round < 12; ++round) {
        const int delayMs = std::uniform_int_distribution<int>(0, 25)(random);
        PlayAndKill(0, delayMs);
        ExpectWholeChanges("kill " + std::to_string(delayMs) + " ms in");
    }
}

TEST_F(ProgressKillTest, AKillAtTheEndOfALevelKeepsItsAdvanceWholeAndItsPayOutWholeOrAbsent) {
    // A dry run in memory: which keys one level writes, in order, and what one show pays.
    Prefs::OpenInMemory();
    GameManager::SetLevel(kFirstShowLevel);
    GameManager::SetDiamond(kStartDiamonds);
    std::vector<std::string> keys;
    Prefs::SetWriteHook([&keys](std::string_view key) {
        keys.emplace_back(key);
        return true;
    });
    ASSERT_TRUE(FinishLevel());
    Prefs::SetWriteHook({});
    const int32_t pay = GameManager::Diamond() - kStartDiamonds;
    ASSERT_GT(pay, 0);
    ASSERT_EQ(GameManager::Level(), kFirstShowLevel + 1);
    ASSERT_EQ(std::count(keys.begin(), keys.end(), GameManager::kLevelKey), 1);

    ASSERT_TRUE(Prefs::Open(dir.path()));
    GameManager::SetLevel(kFirstShowLevel);
    GameManager::SetDiamond(kStartDiamonds);
    Prefs::Close();
    int unpaid = 0;
    // Every write of a level is a kill point, the one inside the level-end batch included.
    for (size_t write = 1; write <= keys.size(); ++write) {
        PlayAndKill(static_cast<int>(write), 0, kFinishLevels);
        ExpectWholeLevelEnds("kill before write " + std::to_string(write), keys[write - 1], pay, unpaid);
    }
    EXPECT_GE(unpaid, 1) << "a kill between the level end and its pay-out was tried";
    std::mt19937 random(23);
    for (int round = 0; round < 8; ++round) {
        const int delayMs = std::uniform_int_distribution<int>(0, 200)(random);
        PlayAndKill(0, delayMs, kFinishLevels);
        ExpectWholeLevelEnds("kill " + std::to_string(delayMs) + " ms in", "", pay, unpaid);
    }
}

}  // namespace
