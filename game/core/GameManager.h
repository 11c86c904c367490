#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

// The session object of a stage scene. Owns the player's lasting progress (read
// and written through the prefs store on every access, nothing cached), the
// process-wide ad pacing and session flags, and this scene's run flags.
class GameManager : public hl::Component, public hl::LastCreated<GameManager> {
public:
    // Persisted keys.
    static constexpr const char* kLevelKey = "level";
    static constexpr const char* kDiamondKey = "Diamond";
    static constexpr const char* kStartingMoneyKey = "startingMoney";
    static constexpr const char* kStartingCoinLevelKey = "StartingCoinLevel";
    static constexpr const char* kPassiveIncomeLevelKey = "PassiveIncomeLevel";
    static constexpr const char* kMoneyKey = "Money";
    static constexpr const char* kLastIncomeCheckTimeKey = "LastIncomeCheckTime";
    static constexpr const char* kLastInterstitialSecondsKey = "LastInterstitialSeconds";
    static constexpr int32_t kMaxPassiveIncome = 300;  // diamonds per check
    static constexpr int32_t kDefaultUpgradeLevel = 1;  // StartingCoinLevel and PassiveIncomeLevel of a fresh save
    static constexpr int32_t kInitialFirstInterLevel = 3;
    static constexpr int32_t kInitialInterstitialFreq = 30;

    // Process-wide: these live for the whole app run.
    static inline hl::Event GameStarted;          // raised by StartGame
    // Raised when passive income or a level's pay-out changed "Diamond", for the heads-up display's label.
    static inline hl::Event DiamondsChanged;
    static inline bool ads_enabled = true;
    static inline int32_t first_inter_level = kInitialFirstInterLevel;  // kept while no RemoteHandler exists
    static inline int32_t interstitial_freq = kInitialInterstitialFreq;  // seconds
    static inline bool SessionStarted = false;    // the runner's opening intro has played

    // This scene's run flags.
    bool move = false;              // forward motion on
    bool leftAndRightFree = true;   // steering on
    int32_t currentDiamond = 0;     // diamonds won in this level

    static int32_t Money();
    static void SetMoney(int32_t value);
    static int32_t Diamond();
    static void SetDiamond(int32_t value);
    static int32_t StartingMoney();
    static void SetStartingMoney(int32_t value);
    static int32_t Level();  // index from 0; the player sees Level() + 1
    // Level() + 1, the number the player and the analytics events see; held at INT32_MAX for a saved index there.
    static int32_t LevelNumber();
    static void SetLevel(int32_t value);
    static int32_t StartingCoinLevel();
    static void SetStartingCoinLevel(int32_t value);
    static int32_t PassiveIncomeLevel();
    static void SetPassiveIncomeLevel(int32_t value);

    static float IncomePerMinute();  // diamonds per minute of passive income
    static bool isInterstitialAvailable();

    // Grants diamonds for the real time since the last grant (at most kMaxPassiveIncome).
    static void CheckPassiveIncome();
    // Seeds the shared random generator with the level index, so a level's set-up repeats.
    static void GenerateSeed();
    // Turns steering and forward motion on and raises GameStarted in between.
    void StartGame();

    // Puts the process-wide values back to their launch state (World::Reset does this).
    static void ResetProcessState();

    void Awake() override;
    void Start() override;
};
