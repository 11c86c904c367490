#pragma once

// The names the game, its content, the bot and the tests agree on. A name used in
// more than one file lives here and nowhere else; add new ones beside their kind.

// Scenes by build index.
namespace scenes {
constexpr int kBoot = 0;      // loads the run stage at once
constexpr int kRun = 1;
constexpr int kDressing = 2;
constexpr int kRunway = 3;
}  // namespace scenes

// Object tags that scene content sets and the game's touch and trigger code reads.
namespace tags {
constexpr const char* kAnotherModel = "AnotherModel";  // a fashion model's root
constexpr const char* kClothes = "Clothes";            // a garment on a model
constexpr const char* kDollar = "Dollar";              // a money note on the track
constexpr const char* kEnemy = "Enemy";                // a hazard on the track
constexpr const char* kGarbage = "Garbage";            // the dressing room's bin
constexpr const char* kPart2 = "PART2";                // the run's end trigger
constexpr const char* kRewarded = "Rewarded";          // a meter's reward button
}  // namespace tags

// Parameters and codes of the characters' animators.
namespace states {
constexpr const char* kParameter = "State";      // integer: which clip plays
constexpr const char* kPoseParameter = "pose";   // integer: a gate model's standing pose
constexpr const char* kPoseClip = "pose";        // the clip an override controller replaces

// The runner.
constexpr int kRunnerIdle = 100;
constexpr int kRunnerWalking = 1;
constexpr int kRunnerPushedBack = 2;
constexpr int kRunnerBeaten = 444;

// A fashion model (her dressing-room and runway pose is her own animationId).
constexpr int kModelInitial = 0;
constexpr int kModelWalking = 1;
constexpr int kModelStanding = 2;
constexpr int kModelPushedBack = 10;
constexpr int kModelBeaten = 444;
}  // namespace states

// Names of the on-screen controls that input scripts and the bot press.
namespace controls {
constexpr const char* kTapToStart = "tapToStart";
constexpr const char* kRetryButton = "retryButton";
constexpr const char* kUpgradeStartingCoin = "upgradeStartingCoin";
constexpr const char* kUpgradePassiveIncome = "upgradePassiveIncome";
constexpr const char* kDoneBtn = "doneBtn";
constexpr const char* kShuffleBtn = "shuffleBtn";
constexpr const char* kClaimButton = "claimButton";
constexpr const char* kCollectButton = "collectButton";
constexpr const char* kSoundToggle = "soundToggle";
constexpr const char* kAdClose = "AdClose";          // the ad card's close (or skip) control
constexpr const char* kAdAction = "AdAction";        // the interstitial card's "PLAY NOW"
constexpr const char* kReviewPanel = "ReviewPanel";  // the review card's shade: a tap closes it
constexpr const char* kReviewRate = "ReviewRate";    // the review card's rate button
}  // namespace controls
