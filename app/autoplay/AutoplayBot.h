#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/autoplay/BotFinger.h"
#include "app/autoplay/DressingPilot.h"
#include "app/autoplay/PilotReport.h"
#include "app/autoplay/RunPilot.h"
#include "app/autoplay/RunwayPilot.h"
#include "app/autoplay/UpgradePilot.h"

namespace hl::app {

// `hemline --autoplay`: plays the game through its own input only, a finger on engine
// Input, while reading the game's state (GameReadout) to decide. This is the driver:
// it follows the scenes, hands each stage to its pilot, retries failed runs and keeps
// the summary. Before a level's first run it may buy upgrades (UpgradePilot); in the
// run it taps to start, steers for the model it can afford at each gate, for notes on
// the way and around hazards (RunPilot); in the dressing room it carries garments to
// the models whose targets ask for them, then presses done (DressingPilot); on the
// runway it claims or collects the reward (RunwayPilot). A stage it cannot play ends
// the demo. It prints one summary line per level,
// draws nothing from the game's random generator and reads no wall clock.
class AutoplayBot {
public:
    static constexpr double kDefaultLevelSeconds = 300.0;  // unscaled seconds a level may take
    static constexpr int kMaxRuns = 5;                     // runs of one level before it gives up

    struct Settings {
        int levels = 1;                               // levels to play
        double levelSeconds = kDefaultLevelSeconds;   // a level taking longer means the bot is stuck
        bool claimReward = false;                     // claims the reward through the video instead of collecting it
        bool buyUpgrades = false;                     // buys every upgrade it can afford before a level's first run
    };
    enum class Outcome {
        Playing,     // not finished yet
        Played,      // played every level asked for
        CannotGoOn,  // stopped where nothing more can be played (a stage not built, a level it keeps failing)
        Stuck,       // a level took longer than levelSeconds
    };

    AutoplayBot(Settings settings, std::ostream& out);

    // Call before every frame: reads what the last frame left, decides and feeds Input.
    // Returns false once the bot has finished; that frame should not run.
    bool BeforeFrame();
    // The loop ended before the bot finished (`why`: its time bound, a closed window):
    // says so on the output, once.
    void EndedEarly(std::string_view why);

    Outcome outcome() const { return outcome_; }
    // What went wrong, for Outcome::Stuck.
    std::string stuckMessage() const;

private:
    // Which stage's pilot plays; Leaving: a stage was played through and hands over.
    enum class Stage { Starting, Run, Dressing, Runway, Leaving };

    void OnSceneLoaded(double now);
    void OnRunScene(double now);
    void OnDressingScene();
    void OnRunwayScene(double now);
    void StartLevel(double now);
    void FinishLevel();

    bool DismissCard();
    void Play(double now);
    void Handle(const PilotReport& report);
    void RunFailed(const std::string& how);

    void Say(const std::string& line);
    void SayLevel();
    void StopAt(const std::string& reason);

    Settings settings_;
    std::ostream& out_;
    Outcome outcome_ = Outcome::Playing;
    BotFinger finger_;
    UpgradePilot upgrades_;
    RunPilot run_;
    DressingPilot dressing_;
    RunwayPilot runway_;

    Stage stage_ = Stage::Starting;
    int sceneLoads_ = 0;
    double levelStart_ = 0;       // unscaled seconds
    int level_ = 0;               // as the player sees it, from 1
    int runs_ = 0;                // runs of this level so far
    int levelsPlayed_ = 0;
    std::string summary_;         // the level's line so far, after "level N: "
    int32_t diamondsBefore_ = 0;  // at the start of the runway
};

}  // namespace hl::app
