/*
 * Turns the dressing room's live state into JSON: the models in play and their scores, the
 * garments that can be dragged, the places a drag can end and the two buttons. Snapshot walks the
 * room's list of active models; a garment's slot is its model's index there, and its id the index
 * in that model's list for the category. The aimer takes slot, category and id back to find the
 * same garment, so a caller can list without aims and ask for single press points later. Press
 * points need the clothes layer's shapes: the full snapshot gathers them on each call, an aimer
 * once at first use.
 */
#include "content/DressingSnapshot.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "content/AccuracyMeter.h"
#include "content/ModelPrefab.h"
#include "content/ModelSnapshot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastBatch.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TouchHandler.h"
#include "game/ui/UIController.h"

using nlohmann::json;

namespace hl::content {
namespace {

constexpr float kRayLength = 1000.0f;
// A garment with no usable centre among these nearest 64 gets no aim, even if a later triangle
// could be pressed; the cap bounds the ray tests on dense meshes.
constexpr size_t kMaxAimTries = 64;  // triangle centres tried per garment
// An aim needs every other garment a millimetre clear of it along the press ray: where two
// shapes lie closer (a bib laid on a top), a press a rounding away may pick the other one.
constexpr float kAimClearance = 1e-3f;
// The order here is the order of a model's garments in the snapshot, and a category left out is
// neither listed nor accepted by the aimer.
constexpr ClothesCategory kDraggable[] = {ClothesCategory::Accessories, ClothesCategory::Bottom, ClothesCategory::Outwear,
                                         ClothesCategory::Shoes, ClothesCategory::Top};

// Screen pixels (origin bottom left) to the script's (origin top left).
json ScriptPoint(const glm::vec2& screen) {
    // On a screen 1920 high, y = 1900 from the bottom becomes 20 from the top.
    return {{"x", screen.x}, {"y", static_cast<float>(Screen::height()) - screen.y}};
}

std::optional<glm::vec2> OnScreen(const Camera& camera, const glm::vec3& world) {
    const glm::vec3 p = camera.WorldToScreenPoint(world);
    // A point at or behind the camera (z not above 0) can still project to plausible x and y, so
    // depth is tested too. The screen's edges count as inside.
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(Screen::width()) ||
        p.y > static_cast<float>(Screen::height()))
        return std::nullopt;
    return glm::vec2(p);
}

// The ray starts from the pixel, not from the triangle centre, so the test follows the path a
// press at that pixel takes.
bool PickHits(const Camera& camera, const glm::vec2& screen, const Collider& target, const RaycastBatch& garments) {
    const ScreenRay ray = camera.ScreenPointToRay(screen);
    return garments.HitsFirst({ray.origin, ray.direction}, target, kRayLength, kAimClearance);
}

// A point of the garment that a press from the camera picks: triangle centres of its
// touch shape, nearest the shape's middle first, not covered by a control. `garments`: the
// clothes layer's shapes, gathered once for the whole snapshot.
std::optional<glm::vec2> AimPoint(const Camera& camera, const Clothes& garment, const RaycastBatch& garments) {
    const MeshCollider* shape = garment.collider.get();
    if (shape == nullptr || !shape->sharedMesh()) return std::nullopt;
    const Mesh& mesh = *shape->sharedMesh();
    const Transform& t = garment.transform();
    const auto [low, high] = mesh.Bounds();
    // The box's middle is found in mesh space and then transformed, so it follows the garment's
    // position, rotation and scale. It may lie inside the shape, which is why it only ranks the
    // centres and is not itself an aim.
    const glm::vec3 middle = t.TransformPoint((low + high) * 0.5f);
    struct Centre {
        float fromMiddle;
        glm::vec3 at;
    };
    std::vector<Centre> centres;
    // Writing the bound as i + 2 < size keeps an empty submesh from underflowing and drops an
    // incomplete last triangle: 7 indices give triangles at 0 and 3.
    for (const auto& submesh : mesh.submeshes)
        for (size_t i = 0; i + 2 < submesh.size(); i += 3) {
            const glm::vec3 at = t.TransformPoint(
                (mesh.positions[submesh[i]] + mesh.positions[submesh[i + 1]] + mesh.positions[submesh[i + 2]]) / 3.0f);
            centres.push_back({glm::length(at - middle), at});
        }
    if (centres.empty()) return std::nullopt;
    std::sort(centres.begin(), centres.end(), [](const Centre& a, const Centre& b) { return a.fromMiddle < b.fromMiddle; });
    // The tests run in this order because OnScreen must yield the pixel that the other two need;
    // the first centre to pass all three wins.
    for (size_t i = 0; i < std::min(centres.size(), kMaxAimTries); ++i)
        if (const auto screen = OnScreen(camera, centres[i].at);
            screen && PickHits(camera, *screen, *shape, garments) && !TouchHandler::ControlAt(*screen))
            return screen;
    return std::nullopt;
}

// A garment is listed while worn, switched on and shown.
bool Listed(const Clothes* garment) { return garment && garment->isActive && garment->gameObject().activeInHierarchy(); }

json GarmentListing(const Clothes& garment, ClothesCategory c, int32_t id, size_t slot) {
    return {{"name", garment.gameObject().name}, {"category", std::string(CategoryKey(c))}, {"id", id}, {"slot", slot}};
}

// "hit" is true only for a point AimPoint confirmed. Otherwise x and y fall back to the garment's
// own position, which a press may not pick, or are null if that is off screen or there is no
// camera.
json GarmentEntry(const Camera* camera, const RaycastBatch& garments, const Clothes& garment, ClothesCategory c,
                  int32_t id, size_t slot) {
    json entry = GarmentListing(garment, c, id, slot);
    std::optional<glm::vec2> aim = camera ? AimPoint(*camera, garment, garments) : std::nullopt;
    entry["hit"] = aim.has_value();
    if (!aim && camera) aim = OnScreen(*camera, garment.transform().position());
    entry.update(aim ? ScriptPoint(*aim) : json{{"x", nullptr}, {"y", nullptr}});
    return entry;
}

// Where a release drops on `object`: the middle of its box.
json DropPoint(const Camera* camera, const GameObject& object, const std::string& name) {
    // "shown" comes from the object's active state alone: a hidden bin still gets coordinates, and
    // a shown object off screen gets null ones.
    json point = {{"name", name}, {"shown", object.activeInHierarchy()}};
    glm::vec3 middle = object.transform().position();
    // The box's centre is an offset in the object's own space, so it has to go through the
    // transform; an object without a box uses its position.
    if (const auto* box = object.GetComponent<BoxCollider>()) middle = object.transform().TransformPoint(box->center);
    const std::optional<glm::vec2> screen = camera ? OnScreen(*camera, middle) : std::nullopt;
    point.update(screen ? ScriptPoint(*screen) : json{{"x", nullptr}, {"y", nullptr}});
    return point;
}

json TargetsJson(const AccuracyRateControl& control) {
    const auto& ids = control.accuracyRateIds;
    return {{"accessoriesIds", ids.accessoriesIds}, {"bottomIds", ids.bottomIds}, {"OutwearIds", ids.OutwearIds},
            {"ShoesIds", ids.ShoesIds}, {"topIds", ids.topIds}};
}

json ModelEntry(const Camera* camera, const AnotherModel& model, size_t slot) {
    json entry = {{"name", model.gameObject().name}, {"slot", slot}, {"worn", WornGarments(model)},
                  {"forClothesId", ForClothesIdJson(model)}};
    // Without a control the score keys are absent rather than null.
    if (const AccuracyRateControl* control = model.accuracyRateControl.get()) {
        entry["accuracyRateIds"] = TargetsJson(*control);
        entry["maxCount"] = control->maxCount;
        entry["activeCount"] = control->activeCount;
        entry["score"] = control->score;
        entry.update(AccuracyMeter::Snapshot(*control));
    }
    const json drop = DropPoint(camera, model.gameObject(), model.gameObject().name);
    entry["x"] = drop["x"];
    entry["y"] = drop["y"];
    return entry;
}

json ButtonEntry(const Ref<RectTransform>& control) {
    const RectTransform* rect = control.get();
    if (rect == nullptr) return nullptr;
    const auto* button = rect->gameObject().GetComponent<Button>();
    // When no screen centre is to be had, the rect's own position stands in.
    const glm::vec2 at = UiEventSystem::ScreenCenter(rect->gameObject()).value_or(glm::vec2(rect->transform().position()));
    const bool inside = at.x >= 0.0f && at.y >= 0.0f && at.x <= static_cast<float>(Screen::width()) &&
                        at.y <= static_cast<float>(Screen::height());
    // A button slid out of view stays active, so "shown" also asks that its centre be on screen.
    // DONE waits at anchored X 223 in a dock scaled by 6 and inset by 90: 223 * 6 - 90, less half
    // its width of 360, puts its centre 1068 canvas units past the right edge.
    json entry = {{"anchoredX", rect->anchoredPosition().x},
                  {"interactable", button != nullptr && button->interactable},
                  {"shown", rect->gameObject().activeInHierarchy() && inside}};
    entry.update(ScriptPoint(at));
    return entry;
}

// This is the layer the touch handler picks garments on, so the models' drop boxes don't block an
// aim.
RaycastBatch GarmentShapes() { return RaycastBatch(Layers::Mask(ModelPrefab::kClothesLayer)); }

// The section, with the garments' press points when `aims`.
json Snapshot(bool aims) {
    const Part2Controller* room = Part2Controller::instance.get();
    if (room == nullptr) return nullptr;
    const Camera* camera = Camera::main();
    json models = json::array(), garments = json::array(), drops = json::array();
    const std::optional<RaycastBatch> garmentShapes =
        aims ? std::optional(GarmentShapes()) : std::nullopt;  // nothing moves while the snapshot is taken
    if (const GameObject* bin = room->garbage.get()) drops.push_back(DropPoint(camera, *bin, "bin"));
    // An empty entry is skipped but still counts: with slot 1 gone, the models listed are 0 and 2.
    for (size_t slot = 0; slot < room->listOfAllActiveModels.size(); ++slot) {
        const AnotherModel* model = room->listOfAllActiveModels[slot].get();
        if (model == nullptr) continue;
        models.push_back(ModelEntry(camera, *model, slot));
        drops.push_back(DropPoint(camera, model->gameObject(), model->gameObject().name));
        for (ClothesCategory c : kDraggable) {
            const auto& list = model->forClothes.List(c);
            for (size_t i = 0; i < list.size(); ++i) {
                const Clothes* g = list[i].get();
                if (!Listed(g)) continue;
                // Unlisted garments leave gaps too: the piece at index 4 keeps id 4 when it is the
                // only one worn.
                const auto id = static_cast<int32_t>(i);
                garments.push_back(garmentShapes ? GarmentEntry(camera, *garmentShapes, *g, c, id, slot)
                                                 : GarmentListing(*g, c, id, slot));
            }
        }
    }
    const UIController* ui = UIController::instance.get();
    return {{"accuracyRateMode", Part2Controller::AccuracyRateModeActive()},
            {"handedOver", room->handedOver()},
            {"partThreeStarted", ui != nullptr && ui->partThreeStarted()},
            {"models", models},
            {"garmentsOnScreen", garments},
            {"dropPoints", drops},
            {"doneBtn", ui ? ButtonEntry(ui->doneBtn) : json()},
            {"shuffleBtn", ui ? ButtonEntry(ui->shuffleBtn) : json()}};
}

}  // namespace

json DressingSnapshot() { return Snapshot(true); }

// Garment entries then lack "hit", "x" and "y"; models, drop points and buttons keep their
// coordinates.
json DressingSnapshotWithoutAims() { return Snapshot(false); }

GarmentAimer DressingGarmentAimer() {
    // Held through a shared pointer so that copies of the function use one batch. It stays empty
    // until a request names a listed garment, and is not gathered again afterwards, so garments
    // that have moved since call for a new aimer.
    auto shapes = std::make_shared<std::optional<RaycastBatch>>();
    return [shapes](const json& garment) -> json {
        const Part2Controller* room = Part2Controller::instance.get();
        if (room == nullptr || !garment.is_object()) return nullptr;
        // A missing slot defaults to the list's size, one past the last index, and so fails the
        // range check below.
        const size_t slot = garment.value("slot", room->listOfAllActiveModels.size());
        const AnotherModel* model =
            slot < room->listOfAllActiveModels.size() ? room->listOfAllActiveModels[slot].get() : nullptr;
        const std::string category = garment.value("category", "");
        const auto kind = std::find_if(std::begin(kDraggable), std::end(kDraggable),
                                       [&](ClothesCategory c) { return CategoryKey(c) == category; });
        const int32_t id = garment.value("id", -1);
        if (model == nullptr || kind == std::end(kDraggable) || id < 0) return nullptr;
        const auto& list = model->forClothes.List(*kind);
        const Clothes* g = static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)].get() : nullptr;
        // The garment may have been taken off or hidden since it was listed; the answer is then
        // null.
        if (!Listed(g)) return nullptr;
        if (!*shapes) shapes->emplace(GarmentShapes());
        return GarmentEntry(Camera::main(), **shapes, *g, *kind, id, slot);
    };
}

void RegisterDressingSnapshot() { SnapshotSections::RegisterForScene("dressing", DressingSnapshot); }

}  // namespace hl::content
