#include "content/RunHud.h"

#include "content/UiParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastArea.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Vocabulary.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradeButton.h"

namespace hl::content {
namespace {

using hud::Icon;
using hud::kBottomCentre;
using hud::kCashGreen;
using hud::kCentre;
using hud::kHintPlate;
using hud::kDiamondBlue;
using hud::kVideoOrange;
using hud::kInk;
using hud::kPink;
using hud::kWhite;

const glm::vec4 kButtonFace{1.0f, 0.96f, 0.98f, 1.0f};
// The upgrade level on a card's light face: the prompt's pink, deepened to read there (the pink
// itself read at 2.4:1, this at 4.9:1).
const glm::vec4 kCardPink{0.8f, 0.12f, 0.45f, 1.0f};
const glm::vec4 kDim{0.08f, 0.04f, 0.1f, 0.72f};
constexpr float kReasonMargin = 50.0f;  // canvas units from each side of the screen
// The hand's fingertip just under the tap pill's lower edge, right of the designer and the marker
// over her head (from the prompt group's left middle; the group hangs 260 under the screen's middle).
constexpr glm::vec2 kPromptHandAt{530.0f, 142.0f};
const glm::vec4 kFlashRed{1.0f, 0.1f, 0.12f, 0.0f};  // clear until a hazard flashes it

void BuildPrompt(UIController& ui, Transform& canvas) {
    GameObject& tutorial = UiParts::Node("tutorial", canvas, kCentre, {600.0f, 260.0f}, {0.0f, -260.0f});
    Icon("Hand", tutorial.transform(), Shape::Hand, kWhite, kPromptHandAt, {150.0f, 150.0f});
    // Above the prompt, clear of the designer, on a dark plate that reads over any background.
    GameObject& hint = UiParts::Node("Hint", tutorial.transform(), kCentre, {640.0f, 100.0f}, {0.0f, 560.0f});
    UiParts::AddImage(hint, Shape::RoundedRect, kHintPlate).cornerRadius = 50.0f;
    UiParts::Label("HintLabel", hint.transform(), "SWIPE TO STEER", 52.0f, kWhite);
    tutorial.SetActive(false);

    // The control covers the screen, so a tap anywhere starts the run; the upgrade
    // buttons are built after it and take their own taps.
    GameObject& tap = UiParts::Stretched(controls::kTapToStart, canvas);
    tap.AddComponent<RaycastArea>();
    UIController* controller = &ui;
    tap.AddComponent<Button>().AddListener([controller] { controller->StartGame(); });
    GameObject& pill = UiParts::Node("TapPill", tap.transform(), kCentre, {700.0f, 170.0f}, {0.0f, 40.0f});
    UiParts::AddImage(pill, Shape::RoundedRect, kPink).cornerRadius = 85.0f;
    UiParts::Label("TapLabel", pill.transform(), "TAP TO START", 64.0f, kWhite);
    tap.SetActive(false);

    ui.tutorial = &tutorial;
    ui.tapToStart = &tap;
}

// The two cards sit side by side under the designer's feet. She stands at the same share of the
// screen's height whatever its shape, which is the fewest canvas units on the widest screens (3:4):
// the cards are sized to fit under her there.
constexpr glm::vec2 kCardSize{380.0f, 250.0f};
constexpr float kCardBottom = 25.0f;           // canvas units above the screen's bottom
constexpr float kCardSpacing = 410.0f;         // between the cards' middles
constexpr glm::vec2 kCardLineSize{360.0f, 60.0f};
constexpr glm::vec2 kCardPanelSize{320.0f, 76.0f};  // the price (or free video) panel
constexpr float kCardPanelAt = 56.0f;          // the panel's middle above the card's bottom
constexpr float kCardPanelIconAt = 52.0f;      // the panel's icon from its left end
constexpr glm::vec2 kCardPanelLabelSize{180.0f, 76.0f};
constexpr float kCardPanelLabelShift = 26.0f;  // right of the panel's middle, past the icon

UpgradeButton& BuildUpgradeButton(UIController& ui, Transform& canvas, const char* name, UpgradeType type,
                                  const char* title, float x) {
    GameObject& root = UiParts::Node(name, canvas, kBottomCentre, kCardSize, {x, kCardBottom + kCardSize.y * 0.5f});
    auto& group = root.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;  // faded in with the prompt
    ui.upgradeButtons.emplace_back(&group);
    UiParts::AddImage(root, Shape::RoundedRect, kButtonFace).cornerRadius = 36.0f;
    auto& button = root.AddComponent<UpgradeButton>();
    button.type = type;
    auto& click = root.AddComponent<Button>();
    click.AddListener([&button] { button.WatchAdOrUpgrade(); });
    button.btn = &click;

    UiParts::AddText(UiParts::Node("Title", root.transform(), {0.5f, 1.0f}, kCardLineSize, {0.0f, -40.0f}), title,
                     36.0f, kInk);
    button.txtLevel = &UiParts::AddText(
        UiParts::Node("txtLevel", root.transform(), {0.5f, 1.0f}, kCardLineSize, {0.0f, -92.0f}), "LVL 1", 46.0f, kCardPink);

    const float panelRadius = kCardPanelSize.y * 0.5f;
    GameObject& pricePanel = UiParts::Node("pricePanel", root.transform(), {0.5f, 0.0f}, kCardPanelSize, {0.0f, kCardPanelAt});
    UiParts::AddImage(pricePanel, Shape::RoundedRect, kInk).cornerRadius = panelRadius;
    Icon("Icon", pricePanel.transform(), Shape::Diamond, kDiamondBlue, {kCardPanelIconAt, 0.0f}, {52.0f, 46.0f});
    button.txtPrice = &UiParts::AddText(UiParts::Node("txtPrice", pricePanel.transform(), kCentre, kCardPanelLabelSize,
                                                      {kCardPanelLabelShift, 0.0f}),
                                        "25", 46.0f, kWhite);
    button.pricePanel = &pricePanel;

    GameObject& adPanel = UiParts::Node("freeAdPanel", root.transform(), {0.5f, 0.0f}, kCardPanelSize, {0.0f, kCardPanelAt});
    UiParts::AddImage(adPanel, Shape::RoundedRect, kVideoOrange).cornerRadius = panelRadius;
    Icon("Icon", adPanel.transform(), Shape::Play, kWhite, {kCardPanelIconAt, 0.0f}, {60.0f, 48.0f});
    UiParts::AddText(UiParts::Node("Free", adPanel.transform(), kCentre, kCardPanelLabelSize, {kCardPanelLabelShift, 0.0f}),
                     "FREE", 46.0f, kWhite);
    adPanel.SetActive(false);
    button.freeAdPanel = &adPanel;

    GameObject& arrow = UiParts::Node("Arrow", root.transform(), {0.85f, 0.6f}, {48.0f, 48.0f}, {0.0f, 0.0f});
    Image& arrowImage = UiParts::AddImage(arrow, Shape::Diamond, kCashGreen);
    arrowImage.SetAlpha(0.0f);
    button.Arrow = &arrowImage;
    return button;
}

void BuildUpgrades(UIController& ui, Transform& canvas) {
    UpgradeButton& coin = BuildUpgradeButton(ui, canvas, controls::kUpgradeStartingCoin, UpgradeType::startingCoin,
                                             "STARTING CASH", -kCardSpacing * 0.5f);
    UpgradeButton& income = BuildUpgradeButton(ui, canvas, controls::kUpgradePassiveIncome, UpgradeType::passiveIncome,
                                               "OFFLINE INCOME", kCardSpacing * 0.5f);
    coin.anotherUpgradeButton = &income;
    income.anotherUpgradeButton = &coin;
}

void BuildFailedPanel(UIController& ui, Transform& canvas) {
    GameObject& panel = UiParts::Stretched("FailedPanel", canvas);
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    UiParts::AddImage(panel, Shape::Rect, kDim);
    UiParts::AddText(UiParts::Node("Title", panel.transform(), kCentre, {900.0f, 160.0f}, {0.0f, 220.0f}),
                     "LEVEL FAILED", 110.0f, kWhite);
    // The reason spans the screen less a margin each side; a long one shrinks to that width
    // when the panel is filled (the screen is narrowest in canvas units on tall phones).
    GameObject& reason = UiParts::Node("Reason", panel.transform(), kCentre, {-2.0f * kReasonMargin, 100.0f}, {0.0f, 60.0f});
    reason.GetComponent<RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    ui.failedReason = &UiParts::AddText(reason, "", 56.0f, kWhite);
    GameObject& retry = UiParts::Node(controls::kRetryButton, panel.transform(), kCentre, {520.0f, 170.0f}, {0.0f, -160.0f});
    UiParts::AddImage(retry, Shape::RoundedRect, kPink).cornerRadius = 85.0f;
    UIController* controller = &ui;
    retry.AddComponent<Button>().AddListener([controller] { controller->RetryLevel(); });
    UiParts::Label("RetryLabel", retry.transform(), "RETRY", 72.0f, kWhite);
    panel.SetActive(false);
    ui.failedPanel = &group;
}

// Pop-ups and the flash take no taps: everything under them stays playable.
Image& BuildFlash(GameObject& effects) {
    Image& flash = UiParts::AddImage(UiParts::Stretched("Flash", effects.transform()), Shape::Rect, kFlashRed);
    // Even at zero alpha the image spans the screen above the buttons, so as a raycast target it
    // could swallow their taps.
    flash.raycastTarget = false;
    return flash;
}

}  // namespace

// The effects layer comes after the panels so pop-ups draw over them, and the transition comes
// after everything so it can cover the lot. A new screen belongs before the effects layer.
RunHud BuildRunHud() {
    const StageHud stage = BuildStageHud();
    BuildPrompt(stage.ui, stage.canvas);
    BuildUpgrades(stage.ui, stage.canvas);
    BuildFailedPanel(stage.ui, stage.canvas);
    GameObject& effects = UiParts::Stretched("Effects", stage.canvas);
    Image& flash = BuildFlash(effects);
    BuildTransition(stage);
    return {stage, effects, flash};
}

}  // namespace hl::content
