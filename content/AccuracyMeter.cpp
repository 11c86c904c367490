#include "content/AccuracyMeter.h"

#include <string>

#include "content/UiParts.h"
#include "engine/input/ClickTargets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AnotherModel.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyTouchHandler.h"

namespace hl::content {
namespace {

using Json = nlohmann::json;

constexpr glm::vec3 kMeterPos{0.0f, 2.3f, 0.0f};  // over her head, clear of hats
// The percentage on top, the bar under it, the button (or the check-mark) at the right:
// compact, so the text stays large when a long row of models makes everything small.
constexpr glm::vec2 kCanvasSize{250.0f, 120.0f};   // canvas units
constexpr float kCanvasScale = 0.0034f;            // world units per canvas unit: 0.85 wide, inside the models' spacing
constexpr glm::vec3 kFacing{0.0f, 180.0f, 0.0f};    // a canvas shows its face along -z: turned to face the way she does
constexpr glm::vec2 kPercentSize{160.0f, 64.0f};
constexpr glm::vec2 kPercentPos{86.0f, -38.0f};    // centre from the top-left corner: "%100" ends short of the check-mark
constexpr glm::vec2 kTroughSize{150.0f, 30.0f};
constexpr glm::vec2 kTroughPos{95.0f, 30.0f};      // centre from the bottom-left corner
constexpr float kButtonSize = 76.0f;
constexpr float kButtonRight = 46.0f;              // centre from the right edge
constexpr float kPercentFontSize = 50.0f;
constexpr float kButtonDepth = 30.0f;              // collider thickness, canvas units

const glm::vec4 kPlate{0.16f, 0.12f, 0.22f, 0.88f};
const glm::vec4 kTrough{0.05f, 0.04f, 0.08f, 1.0f};
const glm::vec4 kButton{1.0f, 0.78f, 0.22f, 1.0f};
// Alpha 0 lets the tick stay active on the button's spot without being seen.
const glm::vec4 kTick{0.3f, 0.92f, 0.42f, 0.0f};

// The bar runs red, amber, green; the text the same hues lighter, to read on the dark plate.
Gradient BarGradient() {
    return {{{0.0f, {0.9f, 0.2f, 0.2f, 1.0f}}, {0.5f, {1.0f, 0.68f, 0.12f, 1.0f}}, {1.0f, {0.22f, 0.8f, 0.3f, 1.0f}}}};
}

Gradient TextGradient() {
    return {{{0.0f, {1.0f, 0.62f, 0.6f, 1.0f}}, {0.5f, {1.0f, 0.88f, 0.55f, 1.0f}}, {1.0f, {0.65f, 1.0f, 0.68f, 1.0f}}}};
}

GameObject* RewardButtonOf(const AccuracyRateControl& meter) {
    return meter.rewardedImage ? &meter.rewardedImage->gameObject() : nullptr;
}

// Where the centre of a world object shows on screen, in Input's pixels (bottom-left origin).
std::optional<glm::vec2> OnScreen(const GameObject& object) {
    const Camera* camera = Camera::main();
    if (camera == nullptr || !object.activeInHierarchy()) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(object.transform().position());
    // A point at or behind the camera plane has no usable projection, so it counts as off screen,
    // just like an inactive object or a missing main camera.
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

// Lets scripts click a reward button by its name.
std::optional<glm::vec2> RewardButtonOnScreen(const GameObject& object) {
    if (!object.CompareTag(tags::kRewarded)) return std::nullopt;
    return OnScreen(object);
}

}  // namespace

AccuracyRateControl& AccuracyMeter::Build(AnotherModel& model) {
    World::BuildScope scope;
    GameObject& root = GameObject::Create("AccuracyRate", &model.transform());
    root.transform().SetLocalPosition(kMeterPos);
    root.transform().SetLocalScale(glm::vec3(kCanvasScale));
    root.transform().SetLocalEulerAngles(kFacing);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldSize = kCanvasSize;
    auto& meter = root.AddComponent<AccuracyRateControl>();
    meter.anotherModel = &model;
    // Both gradients go in before any part is made, because the percentage and the fill below ask
    // the meter for their colour at 0.
    meter.gradient = BarGradient();
    meter.forTxtGradient = TextGradient();
    model.accuracyRateControl = &meter;
    model.accuracyRateCanvas = &root;

    GameObject& plate = UiParts::Stretched("Meter", root.transform());
    UiParts::AddImage(plate, Shape::RoundedRect, kPlate).cornerRadius = kCanvasSize.y * 0.3f;
    Text& percent = UiParts::AddText(UiParts::Node("Percent", plate.transform(), {0.0f, 1.0f}, kPercentSize, kPercentPos),
                                     AccuracyRateControl::PercentText(0.0f), kPercentFontSize,
                                     meter.ColorFromGradientTxt(0.0f));
    meter.accuracyRateText = &percent;
    GameObject& trough = UiParts::Node("Trough", plate.transform(), {0.0f, 0.0f}, kTroughSize, kTroughPos);
    // Half the height (15 units) makes the ends fully round; the fill uses the same radius so that
    // it follows the trough's outline.
    UiParts::AddImage(trough, Shape::RoundedRect, kTrough).cornerRadius = kTroughSize.y * 0.5f;
    Image& fill = UiParts::AddImage(UiParts::Stretched("Fill", trough.transform()), Shape::RoundedRect,
                                    meter.ColorFromGradient(0.0f));
    fill.cornerRadius = kTroughSize.y * 0.5f;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = FillOrigin::Left;
    fill.SetFillAmount(0.0f);
    meter.filledImage = &fill;

    const glm::vec2 corner{1.0f, 0.5f};
    const glm::vec2 spot{-kButtonRight, 0.0f};
    Image& tick = UiParts::AddImage(UiParts::Node("Tick", root.transform(), corner, glm::vec2(kButtonSize), spot),
                                    Shape::CheckMark, kTick);
    // The tick covers the same square as the reward button, so it must not catch presses meant for
    // the button.
    tick.raycastTarget = false;
    meter.tick = &tick;

    // Side alone places the button; Slot and Mount merely fill their parents and keep the button
    // at its expected depth. Removing one of these empty levels breaks that depth.
    GameObject& side = UiParts::Node("Side", root.transform(), corner, glm::vec2(kButtonSize), spot);
    GameObject& slot = UiParts::Stretched("Slot", side.transform());
    GameObject& mount = UiParts::Stretched("Mount", slot.transform());
    // The model's name makes the button's name differ between models with different names; scripts
    // click by this name and Snapshot reports it.
    GameObject& button = UiParts::Stretched(model.gameObject().name + " reward", mount.transform());
    button.tag = tags::kRewarded;
    button.layer = kRewardedLayer;
    auto& box = button.AddComponent<BoxCollider>();
    // The size is in canvas units and shrinks with the root's scale: 76 x 76 x 30 becomes about
    // 0.26 x 0.26 x 0.10 in the world.
    box.size = glm::vec3(kButtonSize, kButtonSize, kButtonDepth);
    meter.rewardedImage = &UiParts::AddImage(button, Shape::Play, kButton);
    button.SetActive(false);
    return meter;
}

void AccuracyMeter::BuildTouchHandler() {
    static const ClickTargets::LocatorId located = ClickTargets::AddLocator(&RewardButtonOnScreen);
    (void)located;
    GameObject& object = GameObject::Create("AccuracyTouchHandler");
    object.AddComponent<AccuracyTouchHandler>().layerMask = Layers::Mask(kRewardedLayer);
}

Json AccuracyMeter::Snapshot(const AccuracyRateControl& meter) {
    const GameObject* button = RewardButtonOf(meter);
    // Stays null unless the button exists and OnScreen finds it. The y axis is flipped on the way
    // out: on a screen 1920 high, y = 1500 from the bottom is reported as 420.
    Json point = nullptr;
    if (button != nullptr)
        if (const auto p = OnScreen(*button)) point = {{"x", p->x}, {"y", static_cast<float>(Screen::height()) - p->y}};
    const Image* fill = meter.filledImage.get();
    const Text* text = meter.accuracyRateText.get();
    // A default Json() is null, so a meter with a part unset still gives every key, with null in
    // place of that part's value.
    return {{"fill", fill ? Json(fill->GetFillAmount()) : Json()},
            {"text", text ? Json(text->text) : Json()},
            {"isFull", meter.isFull},
            {"isTickShow", meter.isTickShow},
            {"tickAlpha", meter.tick ? Json(meter.tick->GetAlpha()) : Json()},
            {"meterShown", meter.gameObject().activeInHierarchy()},
            {"rewardShown", button != nullptr && button->activeInHierarchy()},
            {"rewardButton", button ? Json(button->name) : Json()},
            {"rewardPoint", point}};
}

}  // namespace hl::content
