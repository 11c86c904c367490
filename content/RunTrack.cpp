/*
 * Turns a track layout into scene objects: gates with their models and doors, obstacles, empty
 * slot markers, notes, hazards, the end trigger and the walkable floor. Gate groups, models,
 * obstacle roots and slots are also returned in layout order, so the stage's set-up can arrange
 * them for a level; notes, hazards and the end trigger exist only in the scene. Contacts rest on
 * tags and trigger boxes, and the box depths taken from TrackLayout are the same ones the content
 * check measures start positions with.
 */
#include "content/RunTrack.h"

#include <string>

#include "content/ModelPrefab.h"
#include "content/PropMeshes.h"
#include "content/UiParts.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/AnotherModel.h"
#include "game/core/Vocabulary.h"
#include "game/run/Dollar.h"
#include "game/run/Enemy.h"
#include "game/run/HideAfterPlayer.h"
#include "game/run/LookAtCamera.h"
#include "game/run/MovePath.h"

namespace hl::content {
namespace {

constexpr float kGateHalf = 0.9f;              // a gate model's half of the gate, world units
// The depth must stay TrackLayout's constant: the level check uses it to keep the designer's start
// position out of a gate.
constexpr glm::vec3 kModelBoxSize{1.7f, 1.8f, TrackLayout::kGateModelBoxDepth};
constexpr glm::vec3 kModelBoxCentre{0.0f, 0.9f, 0.0f};
constexpr float kFrameBehind = 0.35f;          // door panel behind the model
constexpr float kRibbonInFront = -0.2f;
// Must match the mesh's real width, because BuildObstacle divides by it to reach the width the
// layout asks for.
constexpr float kObstacleLookWidth = 1.6f;     // ObstacleLook's width at scale 1
constexpr glm::vec3 kHazardBox{1.0f, 0.8f, 0.5f};
constexpr glm::vec3 kNoteBox{0.8f, 0.8f, 0.4f};
constexpr float kSignHeight = 2.55f;
constexpr float kSignScale = 0.005f;
constexpr glm::vec2 kSignSize{300.0f, 84.0f};
constexpr glm::vec3 kEndBox{6.0f, 3.0f, TrackLayout::kEndBoxDepth};

const glm::vec4 kRibbonRed{0.9f, 0.15f, 0.3f, 1.0f};
const glm::vec4 kSignPlate{1.0f, 0.85f, 0.35f, 1.0f};
const glm::vec4 kSignInk{0.3f, 0.12f, 0.3f, 1.0f};

// The box stands on the object's origin instead of being centred on it: a height of 0.8 gives a
// centre at 0.4 and a span from 0 to 0.8.
BoxCollider& TriggerBox(GameObject& object, const glm::vec3& size) {
    auto& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = {0.0f, size.y * 0.5f, 0.0f};
    return box;
}

// The mesh is built on the first call and shared by every ribbon, while the material is new each
// time, so changing one ribbon's colour leaves the others alone.
PropLook RibbonLook() {
    static const MeshPtr mesh = Primitives().AddBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.6f, 0.12f, 0.03f)).BuildShared();
    return {mesh, {MakeMaterial("ribbon", kRibbonRed)}};
}

// The two parts BuildGate has to reach later: the plate goes to the model as its fade image, the
// label to the gate's fader.
struct Sign {
    Image* plate = nullptr;
    Text* label = nullptr;
};

// A "HIRE ME" plate on the door's lintel.
Sign BuildSign(GameObject& door) {
    GameObject& sign = GameObject::Create("Sign", &door.transform());
    sign.transform().SetLocalPosition({0.0f, kSignHeight, -0.15f});
    // The door above is narrowed to 0.9 in x, so x is divided by that to keep the lettering
    // undistorted. The 300 by 84 canvas then measures 1.5 by 0.42 units, before any scale on the
    // model.
    sign.transform().SetLocalScale(glm::vec3(kSignScale / kGateHalf, kSignScale, kSignScale));
    auto& canvas = sign.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldSize = kSignSize;
    Sign out;
    out.plate = &UiParts::AddImage(UiParts::Stretched("Plate", sign.transform()), Shape::RoundedRect, kSignPlate);
    out.label = &UiParts::Label("Label", sign.transform(), "HIRE ME", 56.0f, kSignInk);
    return out;
}

// The model's door: the frame with its panel, a ribbon across and the sign, under the
// model so a hidden model takes her door along; buying her detaches and hides it.
struct Door {
    MeshRenderer* frame = nullptr;
    Sign sign;
};

Door BuildDoor(AnotherModel& model) {
    GameObject& door = GameObject::Create("Door", &model.transform());
    door.transform().SetLocalPosition({0.0f, 0.0f, kFrameBehind});
    door.transform().SetLocalScale({kGateHalf, 1.0f, 1.0f});
    MeshRenderer& frame = DrawLook(door, GateFrameLook());
    // While the panel is opaque, what stands wholly behind it (notes, hazards, the legs of the
    // models at the gates beyond) is not drawn.
    auto& occluder = door.AddComponent<Occluder>();
    // Given in the look's own space, before the door's narrowing, just as the panel's mesh is; the
    // half size comes to 0.9 by 1.0. The slot ties the occluder to the material that fades, so it
    // must stay the panel's slot.
    occluder.center = kGateDoorCentre;
    occluder.halfSize = glm::vec2(kGateDoorSize) * 0.5f;
    occluder.slot = kGateDoorSlot;
    GameObject& ribbon = GameObject::Create("Ribbon", &door.transform());
    // Takes the door's own offset back out: -0.2 - 0.35 = -0.55 under a door at 0.35 leaves the
    // ribbon 0.2 in front of the model. The door is scaled in x only, so z needs no correction.
    ribbon.transform().SetLocalPosition({0.0f, 0.0f, kRibbonInFront - kFrameBehind});
    DrawLook(ribbon, RibbonLook());
    model.doorParent = &door;
    return {&frame, BuildSign(door)};
}

AnotherModel& BuildGateModel(GameObject& gate, const std::string& name, float x, int pose) {
    ModelPrefab::Options options;
    options.gatePose = pose;
    AnotherModel& model = ModelPrefab::Build(GarmentCatalogue::Default(), name, &gate.transform(), options);
    model.transform().SetLocalPosition({x, 0.0f, 0.0f});
    // The half turn goes on the animator's transform, not the model's. BuildDoor hangs the door
    // from the model's transform with offsets along z, and turning that would bring the panel
    // round to the front.
    if (Animator* animator = model.animator.get()) animator->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // Replaces whatever box size the prefab came with, so every gate model that has a box is met
    // at the same distance. A model without one is left as it is.
    if (auto* box = model.gameObject().GetComponent<BoxCollider>()) {
        box->size = kModelBoxSize;
        box->center = kModelBoxCentre;
    }
    return model;
}

// Builds one gate and returns its group, also appending each model to track.models, which
// therefore runs gate by gate. The fader sits on the gate object and is given parts of the doors
// as they are built.
Part1Controller::GateGroup BuildGate(const TrackLayout::GateGroup& layout, size_t index, RunTrack& track) {
    GameObject& gate = GameObject::Create("Gate " + std::to_string(index));
    gate.transform().SetPosition({0.0f, 0.0f, layout.z});
    auto& fader = gate.AddComponent<HideAfterPlayer>();

    Part1Controller::GateGroup group;
    for (size_t j = 0; j < layout.modelsX.size(); ++j) {
        // Gate 3's second model gets 3 * 2 + 1 = 7; with up to two models a gate, no number
        // repeats along the track.
        const int pose = static_cast<int>(index * 2 + j);
        AnotherModel& model =
            BuildGateModel(gate, "Model " + std::to_string(index) + "." + std::to_string(j), layout.modelsX[j], pose);
        const Door door = BuildDoor(model);
        model.doorFadeImage = door.sign.plate;
        // The fader has a single door and a single text, filled from the first model; later models
        // add only their frame to its list.
        if (j == 0) {
            fader.door = door.frame;
            fader.txt = door.sign.label;
        } else {
            fader.tagPrizeList.emplace_back(door.frame);
        }
        group.anotherModels.emplace_back(&model);
        track.models.emplace_back(&model);
    }
    // The two models of a gate name each other.
    if (group.anotherModels.size() == 2) {
        // Applies to exactly two models; with any other count neighbourModel keeps the value it
        // was built with.
        group.anotherModels[0]->neighbourModel = group.anotherModels[1];
        group.anotherModels[1]->neighbourModel = group.anotherModels[0];
    }
    return group;
}

// The root holds the layout's position and the child hazard holds the lane offset. Only the root
// is returned, so moving it to another slot carries the lane, the trigger and any sweep path
// along.
void BuildObstacle(const TrackLayout::Obstacle& layout, size_t index, RunTrack& track) {
    GameObject& root = GameObject::Create("Obstacle " + std::to_string(index));
    root.transform().SetPosition(layout.position);
    GameObject& hazard = GameObject::Create("ObstacleHazard", &root.transform());
    hazard.tag = tags::kEnemy;
    hazard.transform().SetLocalPosition({layout.lane, 0.0f, 0.0f});
    auto& enemy = hazard.AddComponent<Enemy>();
    enemy.value = layout.value;
    const bool sweeps = layout.sweep.has_value();
    // A sweeping obstacle uses the hazard block, 1 wide at scale 1; a standing one uses the
    // barrier, 1.6 wide.
    const float lookWidth = sweeps ? 1.0f : kObstacleLookWidth;
    hazard.transform().SetLocalScale({layout.width / lookWidth, 1.0f, 1.0f});
    enemy.meshRenderer = &DrawLook(hazard, sweeps ? HazardLook() : ObstacleLook());
    // The box takes the unscaled width because the hazard's scale stretches it too. For a barrier
    // of width 2.4 the scale is 1.5, and 1.6 * 1.5 gives 2.4; passing the layout's width here
    // would apply the scale twice.
    enemy.boxCollider = &TriggerBox(hazard, {lookWidth, kHazardBox.y, kHazardBox.z});
    auto& puff = hazard.AddComponent<ParticleSystem>();
    puff.preset = ParticleSystem::Preset::HazardPuff;
    enemy.particleSystem = &puff;

    if (sweeps) {
        // The path's ends are siblings of the hazard, not children, or they would move along with
        // it. A lane of -1.5 with a sweep of 3 in x runs from -1.5 to 1.5 relative to the root.
        GameObject& from = GameObject::Create("PathStart", &root.transform());
        from.transform().SetLocalPosition({layout.lane, 0.0f, 0.0f});
        GameObject& to = GameObject::Create("PathEnd", &root.transform());
        to.transform().SetLocalPosition(glm::vec3(layout.lane, 0.0f, 0.0f) + *layout.sweep);
        auto& mover = hazard.AddComponent<MovePath>();
        mover.oneWay = layout.oneWay;
        mover.pathObjects = {&from, &to};
    }
    track.obstacles.emplace_back(&root);
}

void BuildNote(const TrackLayout::Pickup& layout, size_t index) {
    GameObject& object = GameObject::Create("Note " + std::to_string(index));
    object.tag = tags::kDollar;
    object.transform().SetPosition(layout.position);
    auto& note = object.AddComponent<Dollar>();
    // A note without a value in the layout is set to 0, whereas a hazard without one keeps Enemy's
    // own default.
    note.value = layout.value.value_or(0);
    note.meshRenderer = &DrawLook(object, MoneyNoteLook());
    note.boxCollider = &TriggerBox(object, kNoteBox);
    auto& burst = object.AddComponent<ParticleSystem>();
    burst.preset = ParticleSystem::Preset::MoneyBurst;
    note.particleSystem = &burst;
    object.AddComponent<LookAtCamera>();
}

void BuildHazard(const TrackLayout::Pickup& layout, size_t index) {
    GameObject& object = GameObject::Create("Hazard " + std::to_string(index));
    object.tag = tags::kEnemy;
    object.transform().SetPosition(layout.position);
    auto& enemy = object.AddComponent<Enemy>();
    if (layout.value) enemy.value = *layout.value;
    enemy.meshRenderer = &DrawLook(object, HazardLook());
    enemy.boxCollider = &TriggerBox(object, kHazardBox);
    auto& puff = object.AddComponent<ParticleSystem>();
    puff.preset = ParticleSystem::Preset::HazardPuff;
    enemy.particleSystem = &puff;
}

// Bakes one flat quad from the layout's numbers alone, so no obstacle or gate cuts into the
// walkable floor. The quad is placed by its middle: with 10 behind, 10 beyond and the end at 136,
// it runs from -10 to 146, centred at 68 and 156 long.
void BakeNavMesh(const TrackLayout& layout) {
    NavMeshGeometry floor;
    const float start = -TrackLayout::kFloorBehind;
    const float end = layout.endZ + TrackLayout::kFloorBeyond;
    floor.AddFloorQuad({0.0f, 0.0f, (start + end) * 0.5f}, TrackLayout::kFloorHalfWidth * 2.0f, end - start);
    NavMesh::Bake(floor);
}

}  // namespace

RunTrack BuildRunTrack(const TrackLayout& layout) {
    RunTrack track;
    for (size_t i = 0; i < layout.gateGroups.size(); ++i) track.gateGroups.push_back(BuildGate(layout.gateGroups[i], i, track));
    for (size_t i = 0; i < layout.obstacles.size(); ++i) BuildObstacle(layout.obstacles[i], i, track);
    // Slots are bare objects that only mark a position; nothing is drawn or hit there.
    for (size_t i = 0; i < layout.obstacleSlots.size(); ++i) {
        GameObject& slot = GameObject::Create("ObstacleSlot " + std::to_string(i));
        slot.transform().SetPosition(layout.obstacleSlots[i]);
        track.obstacleSlots.emplace_back(&slot);
    }
    for (size_t i = 0; i < layout.notes.size(); ++i) BuildNote(layout.notes[i], i);
    for (size_t i = 0; i < layout.hazards.size(); ++i) BuildHazard(layout.hazards[i], i);

    GameObject& end = GameObject::Create("End");
    // The tag tells this trigger from the notes and hazards, which carry tags of their own.
    end.tag = tags::kPart2;
    end.transform().SetPosition({0.0f, 0.0f, layout.endZ});
    TriggerBox(end, kEndBox);

    BakeNavMesh(layout);
    return track;
}

}  // namespace hl::content
