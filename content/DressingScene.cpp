#include <algorithm>
#include <cmath>
#include <string>

#include "content/AccuracyMeter.h"
#include "content/CoreObjects.h"
#include "content/DressingHud.h"
#include "content/DressingInput.h"
#include "content/DressingSnapshot.h"
#include "content/ModelPrefab.h"
#include "content/OutfitObjects.h"
#include "content/RunContent.h"
#include "content/RunEnvironment.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/StageRooms.h"
#include "content/StageSnapshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/dressing/AccuracyRateHandler.h"
#include "game/dressing/DressingRoomHandler.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/GarbageControl.h"

namespace hl::content {
namespace {

constexpr float kSlotSpacing = 1.0f;      // world units between neighbouring slot models
constexpr float kRowZ = 0.0f;
constexpr float kSideMargin = 0.6f;       // world units of room beside the outer models
constexpr float kFeet = -0.2f;            // lowest height the view keeps in sight
constexpr size_t kRowClearOfButtons = 3;  // the shortest row the view keeps above the buttons
constexpr float kToes = -0.12f;           // the models' toes, nearer the view than the row, show this low
constexpr float kTop = 3.5f;              // highest: the meters, and the bin above the row
constexpr float kBinHeight = 2.95f;       // the bin hangs over the row's right end, clear of the models
constexpr float kBinInset = 0.3f;         // from the last model in play towards the middle
constexpr float kChest = 1.25f;           // where a model's top hangs, for the tutorial's hand to point at
constexpr glm::vec3 kFacingCamera{0.0f, 180.0f, 0.0f};
constexpr float kRoomFieldOfView = 50.0f;
constexpr int kRoomViewPriority = 20;
constexpr float kEntranceBack = 3.0f;     // the main camera waits this much further back for the room's view
constexpr int kEntranceViewPriority = kRoomViewPriority - 10;  // under the room's view, which takes over when it comes on
constexpr int kSlotPoses = 4;             // the slots take the showcase poses in turn

// Where the room's things stand for the models in play (known when the scene is built:
// the registry holds the hired models). The row is centred on x = 0; slots past those
// in play stand beyond its end, never shown. The view looks along +z, level, from as far
// back as the row and the bin need at the screen's aspect.
struct RoomLayout {
    std::vector<float> slotX;
    float firstX = 0.0f;  // the row's first model; the next stands kSlotSpacing on, whatever is in play
    glm::vec3 viewPosition{0.0f};
    glm::vec3 binPosition{0.0f};
};

RoomLayout LayOut(size_t slots, size_t inPlay) {
    RoomLayout layout;
    const size_t row = std::max<size_t>(inPlay, 2);
    const float first = -0.5f * kSlotSpacing * static_cast<float>(row - 1);
    for (size_t i = 0; i < slots; ++i) layout.slotX.push_back(first + kSlotSpacing * static_cast<float>(i));
    layout.firstX = first;
    const float halfWidth = -first + kSideMargin;
    const float tanHalf = std::tan(glm::radians(kRoomFieldOfView) * 0.5f);
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    float distance = std::max(halfWidth / (tanHalf * aspect), 0.5f * (kTop - kFeet) / tanHalf);
    float height = 0.5f * (kTop + kFeet);
    // The room's buttons take a band along the screen's bottom: where the view centred on a row
    // of three or more would put the models' toes in it (a screen as wide as 3:4), the view draws
    // back as far as the row and the band need and sinks until the toes stand on the band. A
    // view that already keeps them above it stays as it is. A row of two keeps its close view
    // on every screen, its garments as big as they were: its models' feet reach into the band.
    const float band = DressingButtonsShare();
    if (row >= kRowClearOfButtons && kToes - (height - distance * tanHalf) < 2.0f * distance * tanHalf * band) {
        distance = std::max(distance, 0.5f * (kTop - kToes) / (tanHalf * (1.0f - band)));
        height = kToes + distance * tanHalf * (1.0f - 2.0f * band);
    }
    layout.viewPosition = {0.0f, height, kRowZ - distance};
    layout.binPosition = {-first - kBinInset, kBinHeight, kRowZ};
    return layout;
}

size_t HiredCount() {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    return registry ? registry->activeAnotherModels.size() : 0;
}

// One slot per model the track can hire (a gate hires at most one), left to right.
std::vector<Ref<AnotherModel>> BuildSlotModels(const RoomLayout& layout) {
    std::vector<Ref<AnotherModel>> slots;
    for (size_t i = 0; i < layout.slotX.size(); ++i) {
        ModelPrefab::Options options;
        options.priceTag = false;
        options.navigation = false;
        options.animationId = ModelPrefab::kDefaultAnimationId + static_cast<int>(i % kSlotPoses);
        AnotherModel& model = ModelPrefab::Build(GarmentCatalogue::Default(), "Slot " + std::to_string(i), nullptr, options);
        model.transform().SetPosition({layout.slotX[i], 0.0f, kRowZ});
        model.transform().SetEulerAngles(kFacingCamera);
        AccuracyMeter::Build(model);
        model.gameObject().SetActive(false);
        slots.emplace_back(&model);
    }
    return slots;
}

GameObject& BuildRoomView(const RoomLayout& layout) {
    GameObject& view = GameObject::Create("DressingRoomCam");
    view.transform().SetPosition(layout.viewPosition);
    auto& camera = view.AddComponent<VirtualCamera>();
    camera.priority = kRoomViewPriority;
    camera.fieldOfView = kRoomFieldOfView;
    view.SetActive(false);
    return view;
}

// Where the main camera waits until the room's view comes on. It is a view of the rig
// too, so the brain glides in from it to the room's view: with no view live before,
// the room's would cut in, the camera jumping forward half a second after the room showed.
void PlaceEntranceView(Camera& camera, const RoomLayout& layout) {
    const glm::vec3 entrance = layout.viewPosition + glm::vec3(0.0f, 0.0f, -kEntranceBack);
    camera.transform().SetPosition(entrance);
    camera.transform().SetEulerAngles(glm::vec3(0.0f));
    camera.fieldOfView = kRoomFieldOfView;
    GameObject& view = GameObject::Create("DressingEntranceCam");
    view.transform().SetPosition(entrance);
    auto& waiting = view.AddComponent<VirtualCamera>();
    waiting.priority = kEntranceViewPriority;
    waiting.fieldOfView = kRoomFieldOfView;
}

Part2Controller& BuildPart2Controller(std::vector<Ref<AnotherModel>> slots, GameObject& view, GarbageControl& bin) {
    auto& room = GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
    room.anotherModels = std::move(slots);
    room.cvc = &view;
    room.garbage = &bin.gameObject();
    return room;
}

}  // namespace

// Scene 2, the dressing stage. The room controller's start does the opening in its own
// order (it reads the registry the run left and the slots built here); the layout is
// chosen here for the count of hired models.
void BuildDressingScene() {
    BuildGameManager();
    BuildAdsManager();
    BuildAnotherModelManager();
    BuildDressingRoom();
    const size_t slotCount = RunContent::Get().track.gateGroups.size();
    const RoomLayout layout = LayOut(slotCount, std::min(HiredCount(), slotCount));
    PlaceEntranceView(BuildMainCamera(), layout);

    std::vector<Ref<AnotherModel>> slots = BuildSlotModels(layout);
    GameObject::Create("AccuracyRateHandler").AddComponent<AccuracyRateHandler>();
    GameObject::Create("DressingRoomHandler").AddComponent<DressingRoomHandler>().anotherModels = slots;

    DressingInputLayout inputLayout;
    inputLayout.binPosition = layout.binPosition;
    inputLayout.viewPosition = layout.viewPosition;
    inputLayout.viewForward = {0.0f, 0.0f, 1.0f};
    inputLayout.fieldOfView = kRoomFieldOfView;
    inputLayout.modelsZ = kRowZ;
    inputLayout.handFrom = {layout.firstX, kChest, kRowZ};
    inputLayout.handTo = {layout.firstX + kSlotSpacing, kChest, kRowZ};
    const DressingInput input = BuildDressingInput(inputLayout);
    Part2Controller& room = BuildPart2Controller(std::move(slots), BuildRoomView(layout), *input.bin);
    AccuracyMeter::BuildTouchHandler();

    BuildDressingHud(room);
    RegisterStageSnapshot();
    RegisterDressingSnapshot();
}

}  // namespace hl::content
