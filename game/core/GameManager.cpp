/*
 * Reads and writes the player's progress through the prefs store, and makes two decisions from
 * elapsed time: how much passive income to pay and whether an interstitial may show. Both compare
 * a stored tick stamp with the local clock through TicksBetween. Start copies the ad settings from
 * RemoteHandler into process-wide values, which ResetProcessState puts back while also dropping
 * event subscribers.
 */
#include "game/core/GameManager.h"

#include <optional>

#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Rounding.h"
#include "engine/runtime/World.h"
#include "game/core/RemoteHandler.h"

using hl::LocalClock;
using hl::Prefs;

namespace {

constexpr double kTicksPerMinute = 60.0 * LocalClock::kTicksPerSecond;
constexpr double kTicksPerSecond = LocalClock::kTicksPerSecond;
constexpr const char* kLongPastStamp = "0";

[[maybe_unused]] const bool kResetAdded = hl::ProcessState::Add(hl::Lifetime::Launch, &GameManager::ResetProcessState);

// Exact tick difference; only absurd clocks fall back to the nearest double.
double TicksBetween(int64_t from, int64_t to) {
    int64_t diff = 0;
    // Subtracting as integers first keeps a small gap between two large stamps exact, which
    // doubles cannot do above 2^53. The builtin returns true on overflow, for example from
    // INT64_MIN to INT64_MAX.
    if (__builtin_sub_overflow(to, from, &diff)) return static_cast<double>(to) - static_cast<double>(from);
    return static_cast<double>(diff);
}

// A stored stamp that is not plain decimal digits counts as absent.
std::optional<int64_t> StoredStamp(const char* key) {
    if (!Prefs::HasKey(key)) return std::nullopt;
    return LocalClock::Parse(Prefs::GetString(key));
}

}  // namespace

int32_t GameManager::Money() { return Prefs::GetInt(kMoneyKey, 0); }
void GameManager::SetMoney(int32_t value) { Prefs::SetInt(kMoneyKey, value); }
int32_t GameManager::Diamond() { return Prefs::GetInt(kDiamondKey, 0); }
void GameManager::SetDiamond(int32_t value) { Prefs::SetInt(kDiamondKey, value); }
int32_t GameManager::StartingMoney() { return Prefs::GetInt(kStartingMoneyKey, 0); }
void GameManager::SetStartingMoney(int32_t value) { Prefs::SetInt(kStartingMoneyKey, value); }
int32_t GameManager::Level() { return Prefs::GetInt(kLevelKey, 0); }
void GameManager::SetLevel(int32_t value) { Prefs::SetInt(kLevelKey, value); }
int32_t GameManager::LevelNumber() { return hl::SaturatingAdd(Level(), 1); }
int32_t GameManager::StartingCoinLevel() { return Prefs::GetInt(kStartingCoinLevelKey, kDefaultUpgradeLevel); }
void GameManager::SetStartingCoinLevel(int32_t value) { Prefs::SetInt(kStartingCoinLevelKey, value); }
int32_t GameManager::PassiveIncomeLevel() { return Prefs::GetInt(kPassiveIncomeLevelKey, kDefaultUpgradeLevel); }
void GameManager::SetPassiveIncomeLevel(int32_t value) { Prefs::SetInt(kPassiveIncomeLevelKey, value); }

float GameManager::IncomePerMinute() {
    // Level 1 earns 1 per minute and each further level adds 1/60, so level 61 earns 2. Widening
    // to 64 bits keeps the subtraction from overflowing for a stored INT32_MIN.
    return static_cast<float>(static_cast<int64_t>(PassiveIncomeLevel()) - 1) / 60.0f + 1.0f;
}

void GameManager::CheckPassiveIncome() {
    const int64_t now = LocalClock::NowTicks();
    // The diamonds and the stamp are one commit: a kill between them would pay the same minutes twice.
    Prefs::Batch([now] {
        // With no usable stamp, the elapsed time is zero: the first check pays nothing and only
        // starts the count.
        const int64_t last = StoredStamp(kLastIncomeCheckTimeKey).value_or(now);
        const float minutes = static_cast<float>(TicksBetween(last, now) / kTicksPerMinute);
        // Clamped while still a double, so a huge elapsed time cannot overflow the integer.
        const double income = hl::Clamp(hl::RoundHalfEven(IncomePerMinute() * minutes), 0.0, double(kMaxPassiveIncome));
        // At level 1, 2.5 minutes pay 2 (half rounds to even), 400 minutes pay 300, and a clock
        // set back pays 0.
        SetDiamond(hl::SaturatingAdd(Diamond(), static_cast<int32_t>(income)));
        // The stamp moves even when nothing was paid, so after the clock is set back, counting
        // restarts from the new time.
        Prefs::SetString(kLastIncomeCheckTimeKey, LocalClock::Format(now));
    });
    // Raised after the batch, so listeners read the new total; it is raised for a payment of 0 as
    // well.
    DiamondsChanged.Raise();
}

bool GameManager::isInterstitialAvailable() {
    const std::string stored = Prefs::GetString(kLastInterstitialSecondsKey, kLongPastStamp);
    // A missing or unreadable stamp becomes tick 0 here, whereas the income check treats it as
    // now.
    const int64_t last = LocalClock::Parse(stored).value_or(0);
    const double seconds = TicksBetween(last, LocalClock::NowTicks()) / kTicksPerSecond;
    // Both limits are inclusive: with 30 seconds and level 3, exactly 30 seconds at level index 3
    // passes, and index 2 does not. The ads_enabled flag is not consulted here.
    return seconds >= interstitial_freq && Level() >= first_inter_level;
}

void GameManager::GenerateSeed() { hl::Random::InitState(Level()); }

void GameManager::StartGame() {
    leftAndRightFree = true;
    // Listeners run with steering already on but before this call sets move, so a listener that
    // clears move is overruled.
    GameStarted.Raise();
    move = true;
}

void GameManager::ResetProcessState() {
    GameStarted.Clear();
    DiamondsChanged.Clear();
    ads_enabled = true;
    first_inter_level = kInitialFirstInterLevel;
    interstitial_freq = kInitialInterstitialFreq;
    SessionStarted = false;
}

void GameManager::Awake() {
    ClaimInstance();
    // Unlike the other stored progress, the cash starts from zero with each GameManager that
    // wakes.
    SetMoney(0);
}

void GameManager::Start() {
    const RemoteHandler* remote = RemoteHandler::instance.get();
    // Without a handler the current static values stay: at launch the first ad level is 3, while
    // the handler's own default is 2.
    if (remote == nullptr) return;
    ads_enabled = remote->AdsEnabled();
    first_inter_level = remote->GetFirstInterLevel();
    interstitial_freq = remote->GetInterstitialFreq();
}
