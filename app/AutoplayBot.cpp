#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "content/Scenes.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/DressingStageController.h"
#include "game/ui/UIController.h"

namespace hl::app {
namespace {

// The window's cards (an ad, the review question) wait for a tap; headless runs have none.
constexpr const char* kCards[] = {"AdClose", "ReviewPanel"};

// Steering: finger pixels per frame for each world unit she is off her aim, and at most.
// The game turns a pixel a frame into about 0.2 units a second sideways.
constexpr float kPixelsPerUnit = 15.0f;
constexpr float kMaxPixelsPerFrame = 18.0f;
constexpr float kOnAim = 0.02f;  // world units close enough to hold the finger still

constexpr double kDressingSettleSeconds = 3.0;  // before the first touch, past the room's intro
constexpr double kDressingSeconds = 30.0;        // for the done button to become pressable
constexpr double kRunwaySeconds = 90.0;          // the show, the jury and the wait for the collect button
constexpr float kDressingTouchHeight = 0.85f;    // share of the screen height, up from the bottom: above the models

size_t HiredModels() {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    return registry ? registry->activeAnotherModels.size() : 0;
}

std::string Models(size_t count) { return std::to_string(count) + (count == 1 ? " model" : " models"); }

}  // namespace

AutoplayBot::AutoplayBot(Settings settings, std::ostream& out) : settings_(settings), out_(out) {}

bool AutoplayBot::BeforeFrame() {
    if (outcome_ != Outcome::Playing) return false;
    finger_.BeginFrame();
    const double now = Time::unscaledTimeAsDouble();
    if (World::Get().sceneLoadCount() != sceneLoads_) {
        sceneLoads_ = World::Get().sceneLoadCount();
        OnSceneLoaded(now);
    }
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

void AutoplayBot::StopAt(const std::string& reason) {
    finger_.Release();
    Say("autoplay: stopping at level " + std::to_string(level_) + ": " + reason);
    outcome_ = Outcome::CannotGoOn;
}

void AutoplayBot::OnSceneLoaded(double now) {
    switch (World::Get().activeScene()) {
        case scenes::kRun: OnRunScene(now); break;
        case scenes::kDressing: OnDressingScene(now); break;
        case scenes::kRunway: OnRunwayScene(now); break;
        default: break;
    }
}

void AutoplayBot::OnRunScene(double now) {
    pilot_ = RunPilot();  // a new track: forget the old one's hazards
    if (stage_ == Stage::Retrying) {
        ++runs_;
        stage_ = Stage::Prompt;
        return;
    }
    if (stage_ == Stage::Leaving) {  // back from the reward: the level is complete
        FinishLevel();
        if (outcome_ != Outcome::Playing) return;
    }
    StartLevel(now);
}

void AutoplayBot::StartLevel(double now) {
    level_ = GameManager::LevelNumber();
    levelStart_ = now;
    runs_ = 1;
    summary_.clear();
    stage_ = Stage::Prompt;
}

void AutoplayBot::FinishLevel() {
    summary_ += "; " + std::to_string(GameManager::Diamond() - diamondsBefore_) + " diamonds";
    Say("level " + std::to_string(level_) + ": " + summary_);
    if (++levelsPlayed_ >= settings_.levels) outcome_ = Outcome::Played;
}

void AutoplayBot::OnDressingScene(double now) {
    finger_.Release();
    summary_ = "run passed, " + Models(HiredModels()) + " hired, cash " + std::to_string(AnotherModelManager::totalMoney);
    if (!Part2Controller::instance) {
        Say("level " + std::to_string(level_) + ": " + summary_);
        StopAt("the dressing stage cannot be played yet");
        return;
    }
    stage_ = Stage::Dressing;
    stageStart_ = now;
    touchedDressing_ = false;
}

void AutoplayBot::OnRunwayScene(double now) {
    stage_ = Stage::Runway;
    stageStart_ = now;
    diamondsBefore_ = GameManager::Diamond();
}

bool AutoplayBot::DismissCard() {
    for (const char* card : kCards) {
        if (!BotFinger::CanPress(card)) continue;
        finger_.Release();
        finger_.Tap(card);  // a drag lifted just now lets the tap wait a frame
        return true;
    }
    return false;
}

void AutoplayBot::Play(double now) {
    if (DismissCard()) return;
    switch (stage_) {
        case Stage::Prompt:
            if (finger_.Tap(controls::kTapToStart)) stage_ = Stage::Running;
            break;
        case Stage::Running: Run(); break;
        case Stage::Failed:
            if (finger_.Tap(controls::kRetryButton)) stage_ = Stage::Retrying;
            break;
        case Stage::Dressing: Dress(now); break;
        case Stage::Runway: CollectReward(now); break;
        case Stage::Starting:
        case Stage::Retrying:
        case Stage::Leaving: break;
    }
}

void AutoplayBot::Run() {
    const UIController* ui = UIController::instance.get();
    if (ui != nullptr && ui->notAgainFailed) {
        finger_.Release();
        RunFailed();
        return;
    }
    const GameManager* session = GameManager::instance.get();
    if (session != nullptr && session->move && session->leftAndRightFree)
        Steer();
    else
        finger_.Release();
}

void AutoplayBot::Steer() {
    const std::optional<float> aim = pilot_.Aim();
    const std::optional<float> x = RunPilot::RunnerX();
    if (!aim || !x) {
        finger_.Release();
        return;
    }
    const float off = *aim - *x;
    const float dx = std::abs(off) < kOnAim ? 0.0f : std::clamp(off * kPixelsPerUnit, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    finger_.Drag(dx);
}

// Stopped at a gate, forward motion is off; at the end of the track it goes on.
void AutoplayBot::RunFailed() {
    const GameManager* session = GameManager::instance.get();
    const bool atGate = session != nullptr && !session->move;
    const std::string how = atGate ? "failed at a gate" : "failed at the end with " + Models(HiredModels()) + " hired";
    const std::string line = "level " + std::to_string(level_) + ": " + how;
    if (runs_ >= kMaxRuns) {
        Say(line);
        StopAt("failed " + std::to_string(runs_) + " runs");
        return;
    }
    Say(line + ", retrying");
    stage_ = Stage::Failed;
}

// The first touch brings the done button in; then it is pressed as soon as it can be.
void AutoplayBot::Dress(double now) {
    if (!touchedDressing_ && now - stageStart_ >= kDressingSettleSeconds) {
        const glm::vec2 above(static_cast<float>(Screen::width()) * 0.5f,
                              static_cast<float>(Screen::height()) * kDressingTouchHeight);
        touchedDressing_ = finger_.TapAt(above);
        return;
    }
    // Without a runway the play ends in the dressed room, the run models still there to read.
    if (touchedDressing_ && !World::Get().HasScene(scenes::kRunway) && BotFinger::CanPress(controls::kDoneBtn)) {
        Say("level " + std::to_string(level_) + ": " + summary_);
        StopAt("the runway stage cannot be played yet");
        return;
    }
    if (touchedDressing_ && finger_.Tap(controls::kDoneBtn)) {
        summary_ += "; dressed";
        stage_ = Stage::Leaving;
        return;
    }
    if (now - stageStart_ > kDressingSeconds) StopAt("the dressing room shows no done button");
}

void AutoplayBot::CollectReward(double now) {
    if (finger_.Tap(controls::kCollectButton)) {
        stage_ = Stage::Leaving;
        return;
    }
    if (now - stageStart_ > kRunwaySeconds) StopAt("the runway shows no collect button");
}

}  // namespace hl::app
