// A player's progress through the game's own write paths (passive income, both
// upgrades) survives a SIGKILL at any point: each change is all there or not at all.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "game/ui/UpgradeButton.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunStage.h"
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
constexpr char kReady = 'R';
constexpr char kAtKillPoint = 'K';

// Diamonds paid for an upgrade bought up to `level` at the prices on creation (25, 50, 75, then 100).
int64_t Spent(int32_t level) {
    int64_t sum = 0;
    for (int32_t l = 1; l < level; ++l) sum += std::min(25 * l, 100);
    return sum;
}

class ProgressKillTest : public hl::test::RunStage {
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
        int writes = 0;
        Prefs::SetWriteHook([&](std::string_view) {
            if (++writes == killAtWrite) {
                if (write(reportFd, &kAtKillPoint, 1) != 1) _exit(1);
                for (;;) pause();
            }
            return true;
        });
        if (write(reportFd, &kReady, 1) != 1) _exit(1);
        for (;;) {
            ++minutes;
            GameManager::CheckPassiveIncome();
            Button("upgradeStartingCoin").WatchAdOrUpgrade();
            if (GameManager::PassiveIncomeLevel() < kLastIncomeLevelBought) Button("upgradePassiveIncome").WatchAdOrUpgrade();
        }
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

    // Runs one child and kills it at a write (`killAtWrite` > 0) or `delayMs` after it is ready.
    void PlayAndKill(int killAtWrite, int delayMs) {
        const auto child = hl::test::ForkWithPipe([&](int reportFd) { PlayUntilKilled(reportFd, killAtWrite); });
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

}  // namespace
