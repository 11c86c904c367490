#include "content/StageHud.h"

#include "content/LevelCompletePanel.h"
#include "content/UiParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradeButton.h"

namespace hl::content {
namespace {

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kInk{0.16f, 0.1f, 0.22f, 1.0f};
const glm::vec4 kPlate{0.16f, 0.1f, 0.22f, 0.55f};
const glm::vec4 kCashGreen{0.3f, 0.8f, 0.42f, 1.0f};
const glm::vec4 kDiamondBlue{0.42f, 0.82f, 1.0f, 1.0f};
const glm::vec4 kPink{1.0f, 0.45f, 0.68f, 1.0f};
const glm::vec4 kCover{0.96f, 0.5f, 0.72f, 1.0f};
const glm::vec4 kButtonFace{1.0f, 0.96f, 0.98f, 1.0f};
const glm::vec4 kVideoOrange{1.0f, 0.62f, 0.2f, 1.0f};
const glm::vec4 kDim{0.08f, 0.04f, 0.1f, 0.72f};

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottomCentre{0.5f, 0.0f};
constexpr float kCashLabelRestScale = 1.29f;  // the runner's pulses come back to this size

Image& Icon(const char* name, Transform& parent, Shape shape, const glm::vec4& colour, glm::vec2 at, glm::vec2 size) {
    return UiParts::AddImage(UiParts::Node(name, parent, {0.0f, 0.5f}, size, at), shape, colour);
}

// A counter on a translucent plate: an icon at the left, the number beside it.
struct Counter {
    GameObject* plate = nullptr;
    GameObject* icon = nullptr;
    Text* label = nullptr;
};

Counter BuildCounter(const char* name, const char* labelName, Transform& parent, glm::vec2 anchor, glm::vec2 at,
                     Shape icon, const glm::vec4& iconColour) {
    Counter out;
    out.plate = &UiParts::Node(name, parent, anchor, {230.0f, 84.0f}, at);
    UiParts::AddImage(*out.plate, Shape::RoundedRect, kPlate).cornerRadius = 42.0f;
    out.icon = &Icon("Icon", out.plate->transform(), icon, iconColour, {48.0f, 0.0f}, {70.0f, 60.0f}).gameObject();
    GameObject& label = UiParts::Node(labelName, out.plate->transform(), {0.5f, 0.5f}, {140.0f, 84.0f}, {30.0f, 0.0f});
    out.label = &UiParts::AddText(label, "0", 52.0f, kWhite);
    return out;
}

void BuildHeadsUp(UIController& ui, Transform& canvas) {
    const Counter cash = BuildCounter("CashUi", "txtMoney", canvas, kTopLeft, {170.0f, -100.0f}, Shape::CashNote, kCashGreen);
    cash.plate->transform().SetLocalScale(glm::vec3(kCashLabelRestScale));
    ui.txtMoney = cash.label;

    ui.txtLevel = &UiParts::AddText(UiParts::Node("txtLevel", canvas, kTopCentre, {420.0f, 90.0f}, {0.0f, -100.0f}),
                                    "Level 1", 64.0f, kInk);
    const Counter diamonds =
        BuildCounter("DiamondUi", "diamondTxt", canvas, kTopRight, {-150.0f, -100.0f}, Shape::Diamond, kDiamondBlue);
    diamonds.icon->name = "imgDiamondBar";
    ui.imgDiamondBar = diamonds.icon;
    ui.diamondTxt = diamonds.label;
}

void BuildPrompt(UIController& ui, Transform& canvas) {
    GameObject& tutorial = UiParts::Node("tutorial", canvas, kCentre, {600.0f, 260.0f}, {0.0f, -260.0f});
    Icon("Hand", tutorial.transform(), Shape::Hand, kWhite, {300.0f, 40.0f}, {150.0f, 150.0f});
    GameObject& hint = UiParts::Node("Hint", tutorial.transform(), {0.5f, 0.0f}, {600.0f, 80.0f}, {0.0f, 30.0f});
    UiParts::AddText(hint, "SWIPE TO STEER", 48.0f, kWhite);
    tutorial.SetActive(false);

    GameObject& tap = UiParts::Node("tapToStart", canvas, kCentre, {700.0f, 170.0f}, {0.0f, 40.0f});
    UiParts::AddImage(tap, Shape::RoundedRect, kPink).cornerRadius = 85.0f;
    UIController* controller = &ui;
    tap.AddComponent<Button>().AddListener([controller] { controller->StartGame(); });
    UiParts::Label("TapLabel", tap.transform(), "TAP TO START", 64.0f, kWhite);
    tap.SetActive(false);

    ui.tutorial = &tutorial;
    ui.tapToStart = &tap;
}

UpgradeButton& BuildUpgradeButton(UIController& ui, Transform& canvas, const char* name, UpgradeType type,
                                  const char* title, float x) {
    GameObject& root = UiParts::Node(name, canvas, kBottomCentre, {440.0f, 300.0f}, {x, 250.0f});
    auto& group = root.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;  // faded in with the prompt
    ui.upgradeButtons.emplace_back(&group);
    UiParts::AddImage(root, Shape::RoundedRect, kButtonFace).cornerRadius = 40.0f;
    auto& button = root.AddComponent<UpgradeButton>();
    button.type = type;
    auto& click = root.AddComponent<Button>();
    click.AddListener([&button] { button.WatchAdOrUpgrade(); });
    button.btn = &click;

    UiParts::AddText(UiParts::Node("Title", root.transform(), {0.5f, 1.0f}, {420.0f, 70.0f}, {0.0f, -50.0f}), title,
                     40.0f, kInk);
    button.txtLevel = &UiParts::AddText(
        UiParts::Node("txtLevel", root.transform(), {0.5f, 1.0f}, {420.0f, 70.0f}, {0.0f, -115.0f}), "LVL 1", 52.0f, kPink);

    GameObject& pricePanel = UiParts::Node("pricePanel", root.transform(), {0.5f, 0.0f}, {360.0f, 90.0f}, {0.0f, 70.0f});
    UiParts::AddImage(pricePanel, Shape::RoundedRect, kInk).cornerRadius = 45.0f;
    Icon("Icon", pricePanel.transform(), Shape::Diamond, kDiamondBlue, {60.0f, 0.0f}, {60.0f, 52.0f});
    button.txtPrice = &UiParts::AddText(
        UiParts::Node("txtPrice", pricePanel.transform(), {0.5f, 0.5f}, {200.0f, 90.0f}, {30.0f, 0.0f}), "25", 52.0f, kWhite);
    button.pricePanel = &pricePanel;

    GameObject& adPanel = UiParts::Node("freeAdPanel", root.transform(), {0.5f, 0.0f}, {360.0f, 90.0f}, {0.0f, 70.0f});
    UiParts::AddImage(adPanel, Shape::RoundedRect, kVideoOrange).cornerRadius = 45.0f;
    Icon("Icon", adPanel.transform(), Shape::Play, kWhite, {60.0f, 0.0f}, {70.0f, 56.0f});
    UiParts::AddText(UiParts::Node("Free", adPanel.transform(), {0.5f, 0.5f}, {200.0f, 90.0f}, {30.0f, 0.0f}), "FREE",
                     52.0f, kWhite);
    adPanel.SetActive(false);
    button.freeAdPanel = &adPanel;

    GameObject& arrow = UiParts::Node("Arrow", root.transform(), {0.85f, 0.6f}, {56.0f, 56.0f}, {0.0f, 0.0f});
    Image& arrowImage = UiParts::AddImage(arrow, Shape::Diamond, kCashGreen);
    arrowImage.SetAlpha(0.0f);
    button.Arrow = &arrowImage;
    return button;
}

void BuildUpgrades(UIController& ui, Transform& canvas) {
    UpgradeButton& coin =
        BuildUpgradeButton(ui, canvas, "upgradeStartingCoin", UpgradeType::startingCoin, "STARTING CASH", -240.0f);
    UpgradeButton& income =
        BuildUpgradeButton(ui, canvas, "upgradePassiveIncome", UpgradeType::passiveIncome, "OFFLINE INCOME", 240.0f);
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
    GameObject& retry = UiParts::Node("retryButton", panel.transform(), kCentre, {520.0f, 170.0f}, {0.0f, -160.0f});
    UiParts::AddImage(retry, Shape::RoundedRect, kPink).cornerRadius = 85.0f;
    UIController* controller = &ui;
    retry.AddComponent<Button>().AddListener([controller] { controller->RetryLevel(); });
    UiParts::Label("RetryLabel", retry.transform(), "RETRY", 72.0f, kWhite);
    panel.SetActive(false);
    ui.failedPanel = &group;
}

// Placed covering the screen: the controller's start slides it out to the right.
void BuildTransition(UIController& ui, Transform& canvas) {
    GameObject& cover = UiParts::Stretched("Transition", canvas);
    UiParts::AddImage(cover, Shape::Rect, kCover);
    UiParts::Label("Title", cover.transform(), "Hemline", 140.0f, kWhite);
    ui.transition = cover.GetComponent<RectTransform>();
}

UIController& BuildHudRoot() {
    GameObject& root = GameObject::Create("HUD");
    root.AddComponent<Canvas>();
    return root.AddComponent<UIController>();
}

}  // namespace

UIController& BuildStageHud(bool runStage) {
    UIController& ui = BuildHudRoot();
    Transform& canvas = ui.transform();
    BuildHeadsUp(ui, canvas);
    if (runStage) {
        BuildPrompt(ui, canvas);
        BuildUpgrades(ui, canvas);
        BuildFailedPanel(ui, canvas);
    }
    BuildTransition(ui, canvas);
    return ui;
}

UIController& BuildRunwayHud() {
    UIController& ui = BuildHudRoot();
    Transform& canvas = ui.transform();
    BuildHeadsUp(ui, canvas);
    BuildLevelCompletePanel(ui, canvas);
    BuildTransition(ui, canvas);
    return ui;
}

}  // namespace hl::content
