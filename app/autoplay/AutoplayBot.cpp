/*
 * Plays the game level by level, one step per frame, and reports on a text stream. BeforeFrame
 * first reacts to a newly loaded scene, then checks the level's time limit, then lets the pilot of
 * the current stage (run, dressing or runway) move the one shared finger. The pilot's report goes
 * through Handle, which waits for the next scene, retries the run or stops. Scenes add their
 * results to summary_, which is printed as the level's line once the run scene comes back. When
 * outcome_ leaves Playing it never returns, and BeforeFrame answers false from then on.
 */
#include "app/autoplay/AutoplayBot.h"

#include <ostream>

#include "app/autoplay/GameReadout.h"
#include "engine/runtime/Time.h"
#include "game/core/Vocabulary.h"

namespace hl::app {
namespace {

std::string Models(size_t count) { return std::to_string(count) + (count == 1 ? " model" : " models"); }

}  // namespace

AutoplayBot::AutoplayBot(Settings settings, std::ostream& out)
    : settings_(settings), out_(out), runway_(settings.claimReward) {}

bool AutoplayBot::BeforeFrame() {
    if (outcome_ != Outcome::Playing) return false;
    finger_.BeginFrame();
    const double now = Time::unscaledTimeAsDouble();
    // Compares load counts, not scene ids, so a reload of the same scene, as in a retry, is
    // noticed too. This comes before the time check because a level that has just ended must reset
    // levelStart_ first.
    if (GameReadout::SceneLoads() != sceneLoads_) {
        sceneLoads_ = GameReadout::SceneLoads();
        OnSceneLoaded(now);
    }
    // The limit covers all runs of a level, since a retry leaves levelStart_ alone. Time spent on
    // ads counts as well.
    if (outcome_ == Outcome::Playing && stage_ != Stage::Starting && now - levelStart_ > settings_.levelSeconds) {
        finger_.Release();
        outcome_ = Outcome::Stuck;
    }
    if (outcome_ == Outcome::Playing) Play(now);
    return outcome_ == Outcome::Playing;
}

void AutoplayBot::EndedEarly(std::string_view why) {
    if (outcome_ != Outcome::Playing) return;
    std::string line = "autoplay: " + std::string(why);
    if (level_ > 0) line += " during level " + std::to_string(level_);
    Say(line);
}

std::string AutoplayBot::stuckMessage() const {
    return "autoplay: level " + std::to_string(level_) + " did not finish within " +
           std::to_string(static_cast<int64_t>(settings_.levelSeconds)) + " s";
}

void AutoplayBot::Say(const std::string& line) { out_ << line << "\n" << std::flush; }

void AutoplayBot::SayLevel() { Say("level " + std::to_string(level_) + ": " + summary_); }

void AutoplayBot::StopAt(const std::string& reason) {
    finger_.Release();
    Say("autoplay: stopping at level " + std::to_string(level_) + ": " + reason);
    outcome_ = Outcome::CannotGoOn;
}

void AutoplayBot::OnSceneLoaded(double now) {
    switch (GameReadout::Scene()) {
        case scenes::kRun: OnRunScene(now); break;
        case scenes::kDressing: OnDressingScene(); break;
        case scenes::kRunway: OnRunwayScene(now); break;
        default: break;
    }
}

void AutoplayBot::OnRunScene(double now) {
    // A retry stays in the same level: only runs_ goes up, while level_, levelStart_ and summary_
    // are kept.
    const bool retried = stage_ == Stage::Run && run_.retrying();
    run_.Enter();
    if (retried) {
        ++runs_;
        return;
    }
    // Back from the reward (collected, or claimed and handed over by the video): the level is complete.
    if (stage_ == Stage::Leaving || stage_ == Stage::Runway) {
        // Must come before StartLevel, which overwrites level_ and clears summary_ while both
        // still describe the level that ended.
        FinishLevel();
        if (outcome_ != Outcome::Playing) return;
    }
    StartLevel(now);
}

void AutoplayBot::StartLevel(double now) {
    level_ = GameReadout::Level();
    levelStart_ = now;
    runs_ = 1;
    summary_.clear();
    upgrades_.Enter();
    stage_ = Stage::Run;
}

void AutoplayBot::FinishLevel() {
    // The gain is measured from the loading of the runway scene: 120 diamonds then and 170 now
    // print as 50.
    summary_ += "; " + std::to_string(GameReadout::Diamonds() - diamondsBefore_) + " diamonds (base " +
                std::to_string(runway_.basePayOut()) + ")";
    if (runway_.claimed()) summary_ += " claimed";
    if (settings_.buyUpgrades) summary_ += "; " + std::to_string(upgrades_.bought()) + " upgrades bought";
    SayLevel();
    if (++levelsPlayed_ >= settings_.levels) outcome_ = Outcome::Played;
}

void AutoplayBot::OnDressingScene() {
    finger_.Release();
    // Assigned, not appended, so the level's line starts afresh here and drops whatever was added
    // during the run.
    summary_ = "run passed, " + Models(GameReadout::HiredModels()) + " hired, cash " + std::to_string(GameReadout::RunCash());
    if (const std::string gates = run_.gates().Clause(); !gates.empty()) summary_ += "; " + gates;
    if (!GameReadout::DressingRoomOpen()) {
        SayLevel();
        StopAt("the dressing stage cannot be played yet");
        return;
    }
    stage_ = Stage::Dressing;
    // The dressing pilot runs on scaled game time, here and in Play; the runway pilot and the
    // level limit use unscaled time.
    dressing_.Enter(Time::timeAsDouble());
}

void AutoplayBot::OnRunwayScene(double now) {
    stage_ = Stage::Runway;
    runway_.Enter(now);
    diamondsBefore_ = GameReadout::Diamonds();
}

// While an ad is on screen the game takes no other press, so no pilot plays: an
// interstitial is closed once its control allows, a rewarded video runs to its end (its
// control would skip it). The review card closes at a tap. A drag lifted just now lets
// the tap wait a frame.
bool AutoplayBot::DismissCard() {
    if (GameReadout::AdOnScreen()) {
        finger_.Release();
        if (GameReadout::InterstitialOnScreen()) finger_.Tap(controls::kAdClose);
        return true;
    }
    if (!BotFinger::CanPress(controls::kReviewPanel)) return false;
    finger_.Release();
    finger_.Tap(controls::kReviewPanel);
    return true;
}

void AutoplayBot::Play(double now) {
    if (DismissCard()) return;
    switch (stage_) {
        case Stage::Run:
            // Upgrades are bought at the prompt of a level's first run, before its tap.
            if (settings_.buyUpgrades && runs_ == 1 && run_.atPrompt() && upgrades_.Shopping(finger_, now)) break;
            Handle(run_.Play(finger_));
            break;
        case Stage::Dressing: Handle(dressing_.Play(finger_, Time::timeAsDouble())); break;
        case Stage::Runway: Handle(runway_.Play(finger_, now)); break;
        case Stage::Starting:
        case Stage::Leaving: break;
    }
}

void AutoplayBot::Handle(const PilotReport& report) {
    switch (report.kind) {
        case PilotReport::Kind::Playing: break;
        case PilotReport::Kind::Failed: RunFailed(report.detail); break;
        case PilotReport::Kind::Finished:
            if (!report.detail.empty()) summary_ += "; " + report.detail;
            // Leaving keeps the pilot idle until the next scene loads, and tells OnRunScene that a
            // level was completed.
            stage_ = Stage::Leaving;
            break;
        case PilotReport::Kind::CannotGoOn:
            if (report.levelLineFirst) SayLevel();
            StopAt(report.detail);
            break;
    }
}

void AutoplayBot::RunFailed(const std::string& how) {
    const std::string line = "level " + std::to_string(level_) + ": " + how;
    // runs_ includes the run that just failed: with a kMaxRuns of 3, the first two failures retry
    // and the third stops the bot.
    if (runs_ >= kMaxRuns) {
        Say(line);
        StopAt("failed " + std::to_string(runs_) + " runs");
        return;
    }
    Say(line + ", retrying");
    // stage_ stays Run, which OnRunScene needs to recognise the reload as a retry.
    run_.Retry();
}

}  // namespace hl::app
