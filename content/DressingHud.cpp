#include "content/DressingHud.h"

#include "content/UiParts.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/DressingStageController.h"
#include "game/ui/UIController.h"

namespace hl::content {
namespace {

constexpr int kBelowStageHud = -1;       // sorting order: the stage HUD and its cover draw over it
constexpr float kDockScale = 6.0f;       // canvas units per dock unit
constexpr glm::vec2 kDockSize{10.0f, 30.0f};  // dock units
constexpr float kDockInset = 90.0f;      // canvas units from the screen's side
constexpr float kDockHeight = 190.0f;    // canvas units above the screen's bottom
constexpr glm::vec2 kButtonSize{60.0f, 24.0f};  // dock units
constexpr float kLabelSize = 11.0f;      // dock units
const glm::vec4 kDonePink{1.0f, 0.45f, 0.68f, 1.0f};
const glm::vec4 kWhite{1.0f};

struct Side {
    const char* dock;
    const char* button;
    const char* label;
    glm::vec2 screenAnchor;  // the dock's corner of the screen
    float inset;             // the dock's anchored X from that corner
    float edge;              // the button's anchor (and pivot) X in the dock: it leans on the dock's outer side
    float outX;              // anchored X out of view
    glm::vec4 colour;
};

Button& BuildSlidingButton(Transform& canvas, const Side& side) {
    GameObject& dock = UiParts::Node(side.dock, canvas, side.screenAnchor, kDockSize, {side.inset, kDockHeight});
    dock.GetComponent<RectTransform>()->pivot = side.screenAnchor;
    dock.transform().SetLocalScale(glm::vec3(kDockScale, kDockScale, 1.0f));
    GameObject& object = UiParts::Node(side.button, dock.transform(), {side.edge, 0.5f}, kButtonSize, {side.outX, 0.0f});
    object.GetComponent<RectTransform>()->pivot = {side.edge, 0.5f};
    UiParts::AddImage(object, Shape::RoundedRect, side.colour).cornerRadius = kButtonSize.y * 0.5f;
    UiParts::Label("Label", object.transform(), side.label, kLabelSize, kWhite);
    return object.AddComponent<Button>();
}

void BuildDressingButtons(UIController& ui, Part2Controller& room) {
    GameObject& root = GameObject::Create("DressingHud");
    root.AddComponent<Canvas>().sortingOrder = kBelowStageHud;

    const Side done{"DoneDock", controls::kDoneBtn, "DONE", {1.0f, 0.0f}, -kDockInset, 1.0f, UIController::kDoneButtonOutX, kDonePink};
    Button& doneButton = BuildSlidingButton(root.transform(), done);
    Ref<UIController> screens = &ui;
    doneButton.AddListener([screens] {
        if (UIController* u = screens.get()) u->GoPartThree();
    });
    ui.doneBtn = doneButton.gameObject().GetComponent<RectTransform>();

    const Side shuffle{"ShuffleDock", controls::kShuffleBtn, "SHUFFLE", {0.0f, 0.0f}, kDockInset, 0.0f, -UIController::kDoneButtonOutX, hud::kVideoOrange};
    Button& shuffleButton = BuildSlidingButton(root.transform(), shuffle);
    Ref<Part2Controller> controller = &room;
    shuffleButton.AddListener([controller] {
        if (Part2Controller* r = controller.get()) r->Shuffle();
    });
    ui.shuffleBtn = shuffleButton.gameObject().GetComponent<RectTransform>();
    room.shuffleBtn = &shuffleButton;
}

}  // namespace

float DressingButtonsShare() {
    const glm::vec2 screen(Screen::width(), Screen::height());
    // The dock stands on its height above the bottom; the button sits in its middle.
    const float top = kDockHeight + 0.5f * (kDockSize.y + kButtonSize.y) * kDockScale;  // canvas units
    return top * Canvas::ScaleFactorFor(screen) / screen.y;
}

StageHud BuildDressingHud(Part2Controller& room) {
    const StageHud stage = BuildStageHud();
    BuildTransition(stage);
    BuildDressingButtons(stage.ui, room);
    return stage;
}

}  // namespace hl::content
