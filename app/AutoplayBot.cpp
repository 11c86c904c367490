#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "content/DressingSnapshot.h"
#include "content/Scenes.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TouchHandler.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradeButton.h"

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
constexpr double kUpgradeWaitSeconds = 1.0;      // at the prompt, for the upgrade buttons to fade in
constexpr int kMaxUpgradesPerLevel = 20;         // a bound on presses, whatever the prices say
constexpr const char* kUpgrades[] = {controls::kUpgradeStartingCoin, controls::kUpgradePassiveIncome};
constexpr double kMoveSettleSeconds = 0.6;       // after a drag's start, for the garment to land and the meters to count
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
    if (stage_ == Stage::Leaving || stage_ == Stage::Runway) {  // back from the reward: the level is complete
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
    stageStart_ = now;
    claimed_ = false;
    upgradesBought_ = 0;
    stage_ = Stage::Prompt;
}

void AutoplayBot::FinishLevel() {
    summary_ += "; " + std::to_string(GameManager::Diamond() - diamondsBefore_) + " diamonds";
    if (claimed_) summary_ += " claimed";
    if (settings_.buyUpgrades) summary_ += "; " + std::to_string(upgradesBought_) + " upgrades bought";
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
    planner_ = GarmentPlanner();
    dressed_ = false;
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
            if (settings_.buyUpgrades && runs_ == 1 && (now - stageStart_ < kUpgradeWaitSeconds || BuyUpgrade())) break;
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

// The first touch brings the done button in; then garments go where the targets ask
// for them, and done is pressed as soon as no drag helps and it can be.
void AutoplayBot::Dress(double now) {
    if (!touchedDressing_) {
        if (now - stageStart_ < kDressingSettleSeconds) return;
        const glm::vec2 above(static_cast<float>(Screen::width()) * 0.5f,
                              static_cast<float>(Screen::height()) * kDressingTouchHeight);
        touchedDressing_ = finger_.TapAt(above);
        lastMoveAt_ = now;
        return;
    }
    if (!dressed_ && DressNext(now)) return;
    // Without a runway the play ends in the dressed room, the run models still there to read.
    if (!World::Get().HasScene(scenes::kRunway) && BotFinger::CanPress(controls::kDoneBtn)) {
        Say("level " + std::to_string(level_) + ": " + summary_);
        StopAt("the runway stage cannot be played yet");
        return;
    }
    if (finger_.Tap(controls::kDoneBtn)) {
        PressDone();
        return;
    }
    if (now - stageStart_ > kDressingSeconds) StopAt("the dressing room shows no done button");
}

// Starts the next helpful drag once the last one has landed; false when none is left.
bool AutoplayBot::DressNext(double now) {
    const TouchHandler* touch = TouchHandler::instance.get();
    const bool busy = !finger_.idle() || (touch != nullptr && touch->IsGarmentHeldOrReturning());
    if (busy || now - lastMoveAt_ < kMoveSettleSeconds) return true;
    const std::optional<GarmentMove> move = planner_.Next(content::DressingSnapshot());
    if (!move) {
        dressed_ = true;
        return false;
    }
    if (finger_.Swipe(move->from, move->to)) lastMoveAt_ = now;
    stageStart_ = now;  // the done button's wait starts after the last drag
    return true;
}

void AutoplayBot::PressDone() {
    char score[16];
    std::snprintf(score, sizeof score, "%.2f", GarmentPlanner::Score(content::DressingSnapshot()));
    summary_ += "; dressed in " + std::to_string(planner_.moves()) + " drags, score " + score;
    stage_ = Stage::Leaving;
}

// One press on an upgrade its diamonds pay for; false when none can be bought.
bool AutoplayBot::BuyUpgrade() {
    if (upgradesBought_ >= kMaxUpgradesPerLevel) return false;
    if (!finger_.idle()) return true;  // the last press is still lifting
    for (const char* name : kUpgrades) {
        const GameObject* object = World::Get().Find(name);
        const UpgradeButton* upgrade = object ? object->GetComponent<UpgradeButton>() : nullptr;
        if (upgrade == nullptr || !upgrade->CanPurchase() || !finger_.Tap(name)) continue;
        ++upgradesBought_;
        return true;
    }
    return false;
}

// Claims through the video when the policy says so, else (or when no video pays) collects.
void AutoplayBot::CollectReward(double now) {
    if (settings_.claimReward && !claimed_ && finger_.Tap(controls::kClaimButton)) {
        claimed_ = true;
        return;
    }
    if (finger_.Tap(controls::kCollectButton)) {
        stage_ = Stage::Leaving;
        return;
    }
    if (now - stageStart_ > kRunwaySeconds) StopAt("the runway shows no collect button");
}

}  // namespace hl::app
