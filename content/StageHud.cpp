#include "content/StageHud.h"

#include "content/UiParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/core/Vocabulary.h"
#include "game/ui/FitText.h"
#include "game/ui/SoundToggle.h"
#include "game/ui/UIController.h"

namespace hl::content {
namespace {

const glm::vec4 kPlate{0.16f, 0.1f, 0.22f, 0.55f};
const glm::vec4 kCover{0.96f, 0.5f, 0.72f, 1.0f};
const glm::vec4 kMutedRed{0.95f, 0.2f, 0.25f, 1.0f};

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr float kCashLabelRestScale = 1.29f;  // the runner's pulses come back to this size
constexpr glm::vec2 kPlateSize{230.0f, 84.0f};
constexpr float kIconCentre = 48.0f;          // from the plate's left end
constexpr glm::vec2 kIconSize{70.0f, 60.0f};
constexpr float kLabelGap = 6.0f;             // between the icon and the number
constexpr float kLabelEndInset = 14.0f;       // from the plate's right end

// A counter on a translucent plate: an icon at the left, the number beside it.
struct Counter {
    // Null only until BuildCounter fills them in; the objects belong to the scene tree, not to
    // this struct.
    GameObject* plate = nullptr;
    GameObject* icon = nullptr;
    Text* label = nullptr;
};

Counter BuildCounter(const char* name, const char* labelName, Transform& parent, glm::vec2 anchor, glm::vec2 at,
                     Shape icon, const glm::vec4& iconColour) {
    Counter out;
    out.plate = &UiParts::Node(name, parent, anchor, kPlateSize, at);
    UiParts::AddImage(*out.plate, Shape::RoundedRect, kPlate).cornerRadius = 42.0f;
    out.icon = &hud::Icon("Icon", out.plate->transform(), icon, iconColour, {kIconCentre, 0.0f}, kIconSize).gameObject();
    // The number fills the room between the icon and the plate's rounded end, and a long count
    // shrinks to fit it rather than run over the icon or off the plate.
    const float from = kIconCentre + 0.5f * kIconSize.x + kLabelGap, to = kPlateSize.x - kLabelEndInset;
    GameObject& label = UiParts::Node(labelName, out.plate->transform(), {0.0f, 0.5f}, {to - from, kPlateSize.y},
                                      {0.5f * (from + to), 0.0f});
    out.label = &UiParts::AddText(label, "0", 52.0f, hud::kWhite);
    label.AddComponent<FitText>();
    return out;
}

GameObject& BuildHeadsUp(UIController& ui, Transform& canvas) {
    const Counter cash =
        BuildCounter("CashUi", "txtMoney", canvas, kTopLeft, {170.0f, -100.0f}, Shape::CashNote, hud::kCashGreen);
    cash.plate->transform().SetLocalScale(glm::vec3(kCashLabelRestScale));
    ui.txtMoney = cash.label;

    ui.txtLevel = &UiParts::AddText(UiParts::Node("txtLevel", canvas, kTopCentre, {420.0f, 90.0f}, {0.0f, -100.0f}),
                                    "Level 1", 64.0f, hud::kInk);
    const Counter diamonds =
        BuildCounter("DiamondUi", "diamondTxt", canvas, kTopRight, {-150.0f, -100.0f}, Shape::Diamond, hud::kDiamondBlue);
    diamonds.icon->SetName("imgDiamondBar");
    ui.imgDiamondBar = diamonds.icon;
    ui.diamondTxt = diamonds.label;
    return *cash.plate;
}

// A round switch under the diamonds: a note, struck through while sound is off.
void BuildSoundToggle(Transform& canvas) {
    GameObject& root = UiParts::Node(controls::kSoundToggle, canvas, kTopRight, {110.0f, 110.0f}, {-90.0f, -215.0f});
    UiParts::AddImage(root, Shape::Circle, kPlate);
    UiParts::Label("Note", root.transform(), "\u266A", 76.0f, hud::kWhite);
    GameObject& slash = UiParts::Node("Slash", root.transform(), {0.5f, 0.5f}, {14.0f, 104.0f});
    UiParts::AddImage(slash, Shape::RoundedRect, kMutedRed).cornerRadius = 7.0f;
    // The bar is built upright and turned into a diagonal. At 104 long it reaches about 74 across
    // and 74 up, within the 110 wide disc.
    slash.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    auto& toggle = root.AddComponent<SoundToggle>();
    toggle.slash = &slash;
    // The listener holds a reference to the toggle. That works because button and toggle live on
    // the same object; a button placed elsewhere could outlive it.
    root.AddComponent<Button>().AddListener([&toggle] { toggle.Toggle(); });
}

// The full-screen cover with the game's name, filling `canvas`.
GameObject& BuildCover(Transform& canvas) {
    GameObject& cover = UiParts::Stretched("Transition", canvas);
    UiParts::AddImage(cover, Shape::Rect, kCover);
    UiParts::Label("Title", cover.transform(), "Hemline", 140.0f, hud::kWhite);
    return cover;
}

}  // namespace

Image& hud::Icon(const char* name, Transform& parent, Shape shape, const glm::vec4& colour, glm::vec2 at,
                 glm::vec2 size) {
    return UiParts::AddImage(UiParts::Node(name, parent, {0.0f, 0.5f}, size, at), shape, colour);
}

StageHud BuildStageHud() {
    GameObject& root = GameObject::Create("HUD");
    root.AddComponent<Canvas>();
    auto& ui = root.AddComponent<UIController>();
    GameObject& cashPlate = BuildHeadsUp(ui, root.transform());
    return {ui, root.transform(), cashPlate};
}

void BuildTransition(const StageHud& stage) {
    BuildSoundToggle(stage.canvas);
    stage.ui.transition = BuildCover(stage.canvas).GetComponent<RectTransform>();
}

void BuildBootCover() {
    GameObject& root = GameObject::Create("BootCover");
    root.AddComponent<Canvas>();
    BuildCover(root.transform());
}

}  // namespace hl::content
