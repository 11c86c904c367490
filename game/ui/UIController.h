#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

namespace hl {
class CanvasGroup;
class RectTransform;
class ReviewManager;
class Text;
}  // namespace hl
class LevelCompleted;

// The screen layer of a stage scene: the heads-up labels, the transition cover
// that slides over every scene change, and each stage's own screens. Each stage
// scene has its own; `instance` names the one created last.
// The shared part is in game/ui/UIController.cpp; each stage's part (the entry
// points that stage calls) in game/<stage>/UIController.cpp.
class UIController : public hl::Component, public hl::LastCreated<UIController> {
public:
    static constexpr float kCoverLeft = -2500.0f;   // anchored X of the cover off screen, left
    static constexpr float kCoverCentre = 0.0f;     // covering the screen
    static constexpr float kCoverRight = 2500.0f;   // off screen, right
    static constexpr float kCoverSlideSeconds = 1.0f;

    // Every stage.
    hl::Ref<hl::GameObject> imgDiamondBar;              // the diamond counter's icon
    hl::Ref<hl::Text> txtMoney;                          // cash label
    hl::Ref<hl::Text> txtLevel;                          // "Level N"
    hl::Ref<hl::RectTransform> transition;               // the cover, moved along its anchored X
    hl::Ref<hl::Text> diamondTxt;                        // diamond label
    std::unique_ptr<hl::ReviewManager> _reviewManager;   // made by the review request

    void SetTexts();
    void MoveTransitionRight();
    void MoveTransitionCenter();
    void SetLeftPosTransition();
    void ShowRatingPopup() { AndroidReview(); }
    void AndroidReview();

    UIController();
    ~UIController() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The run stage (game/run/UIController.cpp): the tap-to-start prompt with the
    // upgrade buttons, the failed panel with its retry, the review request in the
    // second level.
    static constexpr float kUpgradeFadeInSeconds = 0.4f;
    static constexpr float kUpgradeFadeOutSeconds = 0.2f;
    static constexpr float kFailedAtGateDelay = 1.3f;  // seconds before the panel: stopped at a gate
    static constexpr float kFailedAtEndDelay = 0.8f;   // too few models at the end
    static constexpr float kFailedPanelFadeSeconds = 1.3f;
    static constexpr float kRestartDelay = 1.02f;
    static constexpr int kReviewLevel = 1;          // level index whose runs ask for a review

    std::vector<hl::Ref<hl::CanvasGroup>> upgradeButtons;  // one fade group per upgrade button
    hl::Ref<hl::GameObject> tutorial;                    // shown with the prompt
    hl::Ref<hl::GameObject> tapToStart;                  // the prompt over the screen; a tap on it starts the run
    hl::Ref<hl::CanvasGroup> failedPanel;
    hl::Ref<hl::Text> failedReason;                      // the failed panel's line saying why
    bool notAgainFailed = false;                         // the failed panel was opened in this scene

    void OpenTapToStart();
    void OpenUpgradeButton();
    // The tap-to-start control: starts the run once per scene and hides the prompt.
    void StartGame();
    void InputMovement_TouchStarted();
    // Once per scene: the level-failed event, a failure pulse, then the panel after
    // 1.3 s (`atGate`) or 0.8 s, saying `reason`.
    void OpenFailedPanel(bool atGate, const std::string& reason = {});
    // The reasons: stopped at a gate with `cash` against the cheaper model's `price`;
    // the run ended with `hired` models of the `needed`.
    static std::string NotEnoughCash(int32_t cash, int32_t price);
    static std::string TooFewModels(size_t hired, size_t needed);
    void FadeFailedPanel();
    void RetryLevel();
    void RestartLevel();

    bool runStarted() const { return runStarted_; }
    // The stage this scene holds: a live Part1Controller.
    static bool InRunStage();

    // The dressing stage (game/dressing/UIController.cpp): the hand-over to the runway.
    static constexpr float kDoneButtonOutX = 223.0f;  // anchored X of the done button out of view
    static constexpr float kDoneButtonOutSeconds = 0.25f;
    static constexpr float kPartThreeDelay = 1.0f;     // seconds from the done press to Part3Start

    hl::Ref<hl::RectTransform> doneBtn;                  // dressing room: slides in after the first press
    hl::Ref<hl::RectTransform> shuffleBtn;               // dressing room: slides in with it from level 1 on

    // The dressing room's done button, once per scene: the cover slides in, the dressed
    // models go to the registry, and 1 s later Part3Start.
    void GoPartThree();
    // Colourway ids derived, an interstitial asked for, the average accuracy (0 to 100)
    // into ClothesManager.score, and the runway loaded where it is built.
    void Part3Start();
    bool partThreeStarted() const { return partThreeStarted_; }

    // The runway stage (game/runway/UIController.cpp): the level-complete panel after the jury.
    static constexpr float kLevelCompletedFadeSeconds = 1.0f;

    hl::Ref<LevelCompleted> levelCompleted;              // the reward panel, with its own fade group

    // Opens the reward panel with the level's diamonds.
    void LevelCompletedShow();

private:
    void MoveCoverTo(float x);
    void ShowDiamonds();
    hl::Routine AndroidReviewCor();
    // The run stage's part of Start, in order: passive income, the review request, then
    // the upgrade buttons laid out from the diamonds.
    void StartRunStage();

    hl::Event::Token startedToken_ = 0;
    hl::Event::Token diamondsToken_ = 0;
    bool subscribed_ = false;
    bool runStarted_ = false;
    bool partThreeStarted_ = false;
};
