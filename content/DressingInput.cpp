#include "content/DressingInput.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <nlohmann/json.hpp>

#include "content/ModelPrefab.h"
#include "content/StageHud.h"
#include "content/UiParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/GarbageControl.h"
#include "game/dressing/TouchHandler.h"
#include "game/dressing/TutorialForPart2.h"

namespace hl::content {
namespace {

using Json = nlohmann::json;

constexpr glm::vec2 kBinSize{0.6f, 0.75f};    // world units
constexpr glm::vec4 kBinMarks{0.35f, 0.37f, 0.42f, 1.0f};  // the lid and the ribs drawn over the bin's body
constexpr glm::vec2 kLidSize{0.72f, 0.1f};
constexpr float kLidHeight = 0.43f;           // above the body's middle
constexpr glm::vec2 kRibSize{0.05f, 0.5f};
constexpr float kRibSpacing = 0.15f;
constexpr float kMarksAhead = -0.01f;         // towards the viewer, so the marks draw over the body
constexpr float kBinDepth = 0.8f;             // of its drop box, so copies in front of the row reach it
constexpr int kTutorialSortingOrder = -1;     // under the HUD, so the cover hides it too
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 kLabelColour{1.0f, 1.0f, 1.0f, 0.0f};
// White on the room's mauve wall reads poorly: each line sits on the run's dark hint plate.
constexpr glm::vec2 kLinePadding{30.0f, 8.0f};  // canvas units around each line
// Both lines hang from the screen's top, under the heads-up's sound toggle and above the mirror
// and the models' heads on screens from 3:4 to 19.5:9; at the bottom the models' feet come too
// close on the wider ones.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kInstructionAt{0.0f, -330.0f};
constexpr glm::vec2 kPromptAt{0.0f, -410.0f};
constexpr glm::vec2 kHandSize{150.0f, 150.0f};
constexpr glm::vec2 kFingertip{-16.0f, 68.0f};  // the hand icon's fingertip from its middle, at kHandSize
constexpr float kHandEndScale = 0.85f;
constexpr float kViewNear = 0.1f;               // clip planes for placing the hand; any that hold the row will do
constexpr float kViewFar = 100.0f;
constexpr float kDragPlaneLead = 0.45f;  // the copies move this far in front of the row

// A lid and three ribs, so the bin reads as a bin; only the body takes the highlight.
void AddBinMarks(GameObject& bin) {
    // The marks are children of the bin, so they move and hide with it. They have their own
    // sprites, which is why a tint on the bin's body sprite leaves them as they are.
    const auto mark = [&](const char* name, glm::vec2 size, glm::vec2 at) {
        GameObject& part = GameObject::Create(name, &bin.transform());
        part.transform().SetLocalPosition({at, kMarksAhead});
        auto& sprite = part.AddComponent<SpriteRenderer>();
        sprite.size = size;
        sprite.color = kBinMarks;
    };
    mark("BinLid", kLidSize, {0.0f, kLidHeight});
    // Ribs stand at x = -0.15, 0 and 0.15, inside the body's half width of 0.3.
    for (int i = -1; i <= 1; ++i) mark("BinRib", kRibSize, {kRibSpacing * static_cast<float>(i), 0.0f});
}

GarbageControl& BuildBin(const DressingInputLayout& layout) {
    GameObject& bin = GameObject::Create("Garbage");
    bin.tag = tags::kGarbage;
    bin.layer = ModelPrefab::kModelLayer;
    bin.transform().SetPosition(layout.binPosition);
    auto& sprite = bin.AddComponent<SpriteRenderer>();
    sprite.size = kBinSize;
    sprite.shape = Shape::RoundedRect;
    sprite.color = GarbageControl::kWhite;
    auto& box = bin.AddComponent<BoxCollider>();
    box.size = glm::vec3(kBinSize, kBinDepth);
    AddBinMarks(bin);
    auto& control = bin.AddComponent<GarbageControl>();
    control.spriteRenderer = &sprite;
    bin.SetActive(false);
    return control;
}

// Where the room's view shows a world point, in canvas units from the screen's middle.
glm::vec2 OnCanvas(const DressingInputLayout& layout, const Canvas& canvas, const glm::vec3& world) {
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(std::max(Screen::height(), 1)));
    const glm::mat4 view = glm::lookAtLH(layout.viewPosition, layout.viewPosition + layout.viewForward, glm::vec3(0, 1, 0));
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(layout.fieldOfView), screen.x / screen.y, kViewNear, kViewFar);
    const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
    return glm::vec2(clip) / std::max(clip.w, kViewNear) * 0.5f * canvas.size();
}

TutorialForPart2& BuildTutorial(const DressingInputLayout& layout, GameObject*& pointerHand) {
    GameObject& root = GameObject::Create("DressingTutorial");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kTutorialSortingOrder;
    auto& tutorial = root.AddComponent<TutorialForPart2>();
    Transform& t = root.transform();
    const glm::vec2 centre(0.5f);
    tutorial.tutorialTxt = &UiParts::AddText(UiParts::Node("tutorialTxt", t, kTop, {900.0f, 90.0f}, kInstructionAt),
                                             "Drag clothes onto another model", 52.0f, kLabelColour);
    tutorial.tapToChoose = &UiParts::AddText(UiParts::Node("tapToChoose", t, kTop, {900.0f, 80.0f}, kPromptAt),
                                             "Tap a garment to choose it", 44.0f, kLabelColour);
    for (Text* line : {tutorial.tutorialTxt.get(), tutorial.tapToChoose.get()}) {
        line->backdrop = hud::kHintPlate;
        line->backdropPadding = kLinePadding;
    }
    // Each pose puts the fingertip, as scaled there, on its garment.
    const glm::vec2 handStart = OnCanvas(layout, canvas, layout.handFrom) - kFingertip;
    const glm::vec2 handEnd = OnCanvas(layout, canvas, layout.handTo) - kFingertip * kHandEndScale;
    GameObject& start = UiParts::Node("handStart", t, centre, kHandSize, handStart);
    GameObject& end = UiParts::Node("handEnd", t, centre, kHandSize, handEnd);
    end.transform().SetLocalScale(glm::vec3(kHandEndScale));
    tutorial.firstPos = &start;
    tutorial.secondPos = &end;
    GameObject& hand = UiParts::Node("tutorialHand", t, centre, kHandSize, handStart);
    Image& handImage = UiParts::AddImage(hand, Shape::Hand, kClear);
    handImage.raycastTarget = false;
    tutorial.hand = &handImage;
    hand.SetActive(false);
    pointerHand = &UiParts::Node("hand2d", t, centre, kHandSize);
    UiParts::AddImage(*pointerHand, Shape::Hand, GarbageControl::kWhite).raycastTarget = false;
    pointerHand->SetActive(false);
    return tutorial;
}

// A world point as the input script's pixels (y down).
Json ScriptPoint(const glm::vec3& world) {
    // Without a main camera the point is JSON null, so a reader must accept null as well as an x/y
    // object.
    const Camera* camera = Camera::main();
    if (camera == nullptr) return nullptr;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    // The camera measures y from the bottom and the script from the top: on a screen 1920 high, a
    // camera y of 480 becomes 1440.
    return {{"x", p.x}, {"y", static_cast<float>(Screen::height()) - p.y}};
}

// Looks at the piece's own active flag, so underwear still counts as shown while a parent of it is
// inactive.
bool Shown(const Clothes* piece) { return piece != nullptr && piece->gameObject().activeSelf(); }

Json UnderwearOf(const AnotherModel& model) {
    // Index 0 is the lower piece and index 1 the upper. A list that is too short, or an empty
    // reference, reports false.
    const auto piece = [&](size_t i) { return i < model.underWear.size() && Shown(model.underWear[i].get()); };
    return {{"name", model.gameObject().name}, {"lower", piece(0)}, {"upper", piece(1)}};
}

// The whole section is null without a touch handler. The bin and the tutorial are null on their
// own when missing, while the underwear list is then an empty array if there is no room.
Json GarmentInputSection() {
    const TouchHandler* touch = TouchHandler::instance.get();
    if (touch == nullptr) return nullptr;
    Json bin = nullptr;
    if (const GarbageControl* control = touch->garbageControl.get()) {
        const SpriteRenderer* sprite = control->spriteRenderer.get();
        // A bin without a sprite reports transparent black and, below, scale 0, so the fields keep
        // their types.
        const glm::vec4 c = sprite ? sprite->color : glm::vec4(0.0f);
        bin = {{"shown", control->gameObject().activeInHierarchy()},
               {"color", {c.r, c.g, c.b, c.a}},
               {"scale", sprite ? sprite->transform().localScale().x : 0.0f},
               {"dropPoint", ScriptPoint(control->transform().position())}};
    }
    Json tutorial = nullptr;
    if (const TutorialForPart2* t = TutorialForPart2::instance.get()) {
        // Generic so that it takes both the hand's image and the two texts; a missing one counts
        // as alpha 0.
        const auto alpha = [](const auto* g) { return g ? g->color.a : 0.0f; };
        tutorial = {{"shown", t->gameObject().activeInHierarchy()},
                    {"handShown", t->hand && t->hand->gameObject().activeInHierarchy()},
                    {"handAlpha", alpha(t->hand.get())},
                    {"tutorialTxtAlpha", alpha(t->tutorialTxt.get())},
                    {"tapToChooseAlpha", alpha(t->tapToChoose.get())}};
    }
    Json underwear = Json::array();
    if (const Part2Controller* room = Part2Controller::instance.get())
        for (const Ref<AnotherModel>& model : room->listOfAllActiveModels)
            if (model) underwear.push_back(UnderwearOf(*model));
    return {{"notDown", touch->notDown},
            {"firstTouch", touch->firstTouch},
            {"garmentInHand", touch->IsGarmentHeldOrReturning()},
            {"inputStopped", touch->garmentInputStopped()},
            {"bin", bin},
            {"tutorial", tutorial},
            {"underwear", underwear}};
}

}  // namespace

glm::vec2 DragSensitivity(const DressingInputLayout& layout) {
    const glm::vec3 forward = glm::normalize(layout.viewForward);
    // The plane point copies the camera's x and y, so just the gap in z counts, projected on the
    // view direction. The lead puts the plane where the copies move, which is nearer to the camera
    // than the row.
    const glm::vec3 planePoint(layout.viewPosition.x, layout.viewPosition.y, layout.modelsZ - kDragPlaneLead);
    const float distance = glm::dot(planePoint - layout.viewPosition, forward);
    // With the default layout the distance is 5 - 0.45 = 4.55, so at 60 degrees the height is 2 *
    // 4.55 * tan(30°), about 5.25 units. On a 1080 x 1920 screen the width is then about 2.96. A
    // drag across the full screen thus covers the full view at that depth.
    const float height = 2.0f * distance * std::tan(glm::radians(layout.fieldOfView) * 0.5f);
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return {height * aspect, height};
}

DressingInput BuildDressingInput(const DressingInputLayout& layout) {
    DressingInput out;
    out.bin = &BuildBin(layout);
    GameObject* pointerHand = nullptr;
    out.tutorial = &BuildTutorial(layout, pointerHand);
    GameObject& marker = GameObject::Create("HandMarker");

    GameObject& object = GameObject::Create("TouchHandler");
    auto& touch = object.AddComponent<TouchHandler>();
    touch.layerMaskFirst = Layers::Mask(ModelPrefab::kClothesLayer);
    touch.layerMaskSecond = Layers::Mask(ModelPrefab::kModelLayer);
    touch.layerMaskThird = Layers::Mask(ModelPrefab::kModelLayer);
    touch.garbageControl = out.bin;
    touch.hand = &marker;
    touch.hand2d = pointerHand;
    const glm::vec2 sens = DragSensitivity(layout);
    touch.sensX = sens.x;
    touch.sensY = sens.y;
    out.touch = &touch;
    SnapshotSections::RegisterForScene("garmentInput", GarmentInputSection);
    return out;
}

}  // namespace hl::content
