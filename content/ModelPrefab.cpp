/*
 * Assembles a fashion model as a tree of game objects from a garment catalogue. The public Build
 * functions open a build scope and hand over to Builder, which fetches an Assets set and then adds
 * rig, body, garments, underwear, drag copies and the optional parts in turn. Assets holds the
 * meshes, detail levels and materials, so models from the shipped catalogue share them and differ
 * only in their objects and components. A garment's position in its catalogue list is its id, and
 * that same number indexes the assets, the worn list and the drag-copy list, so these must stay in
 * step.
 */
#include "content/ModelPrefab.h"

#include <map>
#include <memory>

#include "content/CharacterDetail.h"
#include "content/CharacterMeshes.h"
#include "content/CharacterRig.h"
#include "content/ModelAnimations.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/ClothesParent.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/LevelEditor.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/RandomMaterialControl.h"

namespace {

// The box runs from the ground to 1.8 (0.9 plus or minus 0.9). It serves both the collider and the
// navigation obstacle, and the agent's height and radius (half of the 0.7 width) match it, so
// change these together.
constexpr glm::vec3 kBoxCentre{0.0f, 0.9f, 0.0f};
constexpr glm::vec3 kBoxSize{0.7f, 1.8f, 0.6f};
constexpr float kAgentRadius = 0.35f;
constexpr float kAgentHeight = 1.8f;
constexpr glm::vec3 kForwardPos{0.0f, 0.0f, 1.5f};
constexpr glm::vec3 kPriceTagPos{0.0f, 2.15f, 0.0f};
constexpr glm::vec2 kPriceTagSize{220.0f, 90.0f};  // canvas units
constexpr float kPriceTagScale = 0.004f;           // world units per canvas unit
constexpr glm::vec4 kAffordableColour{0.18f, 0.78f, 0.35f, 1.0f};
constexpr glm::vec4 kExpensiveColour{0.9f, 0.2f, 0.22f, 1.0f};
// Drag copies hang in a frame whose X–Z plane faces the viewer (local Z up, local Y into
// the model), the plane a dragged copy moves in and the axis its drop ray follows.
constexpr glm::vec3 kDragFrameEuler{-90.0f, 0.0f, 0.0f};
// A copy's pivot sits this far in front of its garment's centre, so the drop ray starts
// outside the model's box; its mesh is shifted back, so at rest it covers the garment.
constexpr float kDragCopyLead = 0.45f;

// A rigid copy of a garment's mesh for its drag copy: `pivot` is where the copy sits in
// the drag frame; the vertices are turned into that frame and centred on the pivot.
struct DragMesh {
    hl::MeshPtr mesh;
    glm::vec3 pivot{0.0f};
};

// Works on a copy, because the worn mesh is shared by the figures. For a garment centred at (0,
// 1.2, 0) the pivot is (0, 1.2, 0.45), which the frame sees as (0, -0.45, 1.2). The garment's
// centre becomes (0, 0.45, 0) in the copy, and adding the pivot back lands it where it was.
DragMesh MakeDragMesh(const hl::Mesh& worn) {
    const auto [low, high] = worn.Bounds();
    const glm::vec3 pivot = (low + high) * 0.5f + glm::vec3(0.0f, 0.0f, kDragCopyLead);
    const glm::quat toFrame = glm::inverse(hl::Transform::QuatFromEuler(kDragFrameEuler));
    auto copy = std::make_shared<hl::Mesh>(worn);
    // Weights and bind poses go together: the copy is drawn without bones and moves by its own
    // transform alone.
    copy->skin.clear();
    copy->bindPoses.clear();
    for (glm::vec3& p : copy->positions) p = toFrame * (p - pivot);
    // Normals and blend shape deltas are directions, so they are turned but not shifted by the
    // pivot as the positions are.
    for (glm::vec3& n : copy->normals) n = toFrame * n;
    for (auto& shape : copy->blendShapes)
        for (glm::vec3& d : shape.positionDeltas) d = toFrame * d;
    // The pivot is turned as well, since it is used as a local position below the turned
    // DragCopies object.
    return {std::move(copy), toFrame * pivot};
}

hl::MaterialPtr ToMaterial(const GarmentCatalogue::Colour& c) { return hl::MakeMaterial(c.name, c.color); }

std::vector<hl::MaterialPtr> ToMaterials(const std::vector<GarmentCatalogue::Colour>& list) {
    std::vector<hl::MaterialPtr> out;
    for (const auto& c : list) out.push_back(ToMaterial(c));
    return out;
}

// Meshes and materials of one catalogue, shared by every model built from it.
struct Assets {
    struct Garment {
        hl::MeshPtr mesh;
        hl::DetailLevelsPtr levels;
        DragMesh drag;
        std::vector<RandomMaterialControl::MaterialControl> slots;  // colourways (bottoms, outwear, shoes, tops)
        hl::MaterialPtr material;                                   // accessories
    };
    // Indexed by the category's number, then by garment id. The array has room for six categories,
    // so a new one needs it enlarged.
    std::array<std::vector<Garment>, 6> garments;
    std::array<hl::MeshPtr, 2> underwearMeshes;
    std::array<hl::DetailLevelsPtr, 2> underwearLevels;
    std::array<hl::MaterialPtr, 2> underwearMaterials;
    hl::MeshPtr body = CharacterMeshes::Body();
    hl::MeshPtr eyes = CharacterMeshes::Eyes();
    // These stay null until BuildLevels runs, like the levels of underwear and garments.
    hl::DetailLevelsPtr bodyLevels, eyeLevels;
    std::vector<hl::MaterialPtr> skins, lipsticks, eyeColours, hairs;
    hl::MaterialPtr black;
    hl::MaterialPtr eyeWhite = hl::MakeMaterial("eye white", CharacterMeshes::kEyeWhite);

    explicit Assets(const GarmentCatalogue& cat)
        : skins(ToMaterials(cat.body.skins)), lipsticks(ToMaterials(cat.body.lipsticks)),
          eyeColours(ToMaterials(cat.body.eyes)), hairs(ToMaterials(cat.body.hairs)), black(ToMaterial(cat.body.black)) {
        // Garments are appended in catalogue order, which is what lets AddGarment use one id for
        // both the design and its asset.
        for (ClothesCategory c : kAllClothesCategories)
            for (const auto& g : cat.Of(c)) {
                Garment out{CharacterMeshes::Garment(c, g), nullptr, {}, {}, nullptr};
                out.drag = MakeDragMesh(*out.mesh);
                // Each slot keeps its full list of colour variants; AddGarment shows the first one
                // to start with.
                for (const auto& slot : g.slots) out.slots.push_back({ToMaterials(slot.variants)});
                if (c == ClothesCategory::Accessories) out.material = ToMaterial(g.colour);
                garments[static_cast<size_t>(c)].push_back(std::move(out));
            }
        for (size_t i = 0; i < 2; ++i) {
            underwearMeshes[i] = CharacterMeshes::Underwear(cat.underwear[i]);
            underwearMaterials[i] = ToMaterial(cat.underwear[i].colour);
        }
        // Comes last because it collects the meshes made above; a garment added afterwards would
        // have no levels.
        BuildLevels();
    }

    // Every mesh a figure wears gets its levels of detail, all in one go.
    void BuildLevels() {
        // The order here is the contract for reading the results back: body, eyes, two underwear
        // pieces, then garments by category and id.
        std::vector<hl::MeshPtr> meshes = {body, eyes, underwearMeshes[0], underwearMeshes[1]};
        for (const auto& category : garments)
            for (const Garment& g : category) meshes.push_back(g.mesh);
        const std::vector<hl::DetailLevelsPtr> levels = CharacterDetail::Of(meshes);
        bodyLevels = levels[0];
        eyeLevels = levels[1];
        underwearLevels = {levels[2], levels[3]};
        // Garments start after the four fixed meshes and are walked in the same order as above. If
        // the first category has three garments, they take levels 4 to 6 and the next category
        // begins at 7.
        size_t next = 4;
        for (auto& category : garments)
            for (Garment& g : category) g.levels = levels[next++];
    }

    // The shipped catalogue's assets are built once; any other catalogue gets its own.
    static std::shared_ptr<const Assets> For(const GarmentCatalogue& cat) {
        // Compares addresses, not contents, so even an equal copy of the shipped catalogue gets
        // its own assets, and does so again on each call.
        if (&cat != &GarmentCatalogue::Default()) return std::make_shared<Assets>(cat);
        // Made on the first request and kept until the program ends, so later models skip the mesh
        // building.
        static const std::shared_ptr<const Assets> shipped = std::make_shared<Assets>(cat);
        return shipped;
    }
};

class Builder {
public:
    // Keeps a reference to the catalogue but a copy of the options, so the catalogue must outlive
    // the builder.
    Builder(const GarmentCatalogue& cat, const ModelPrefab::Options& options)
        : cat_(cat), assets_(Assets::For(cat)), options_(options) {}

    // Order matters here: model_ and colours_ are set before the helpers that fill their fields,
    // and bones_ before any skinned part is made, because each renderer copies the bone list as it
    // stands at that moment.
    AnotherModel& Build(const std::string& name, hl::Transform* parent) {
        hl::GameObject& root = hl::GameObject::Create(name, parent);
        root.tag = tags::kAnotherModel;
        root.layer = ModelPrefab::kModelLayer;
        model_ = &root.AddComponent<AnotherModel>();
        model_->animationId = options_.animationId;
        // The state machine is the same for all models; this clip is what gives her a stance of
        // her own at the gate.
        model_->animationClips.push_back(ModelAnimations::GatePose(options_.gatePose));
        auto& box = root.AddComponent<hl::BoxCollider>();
        box.center = kBoxCentre;
        box.size = kBoxSize;
        colours_ = &root.AddComponent<MaterialControl>();
        model_->materialControl = colours_;
        if (options_.navigation) AddNavigation(root);

        // The figure hangs below its own object, so the animator can scale or turn it without
        // touching the root, which carries the collider, the price tag and the marker.
        hl::GameObject& visual = hl::GameObject::Create("Visual", &root.transform());
        auto& animator = visual.AddComponent<hl::Animator>();
        animator.SetController(ModelAnimations::Controller());
        model_->animator = &animator;
        bones_ = CharacterRig::Build(visual);
        AddBody(visual);
        for (ClothesCategory c : kAllClothesCategories) AddCategory(visual, c);
        AddUnderwear(visual);
        AddDragCopies(visual);

        hl::GameObject& marker = hl::GameObject::Create("ForwardPos", &root.transform());
        marker.transform().SetLocalPosition(kForwardPos);
        model_->forwardPos = &marker;
        if (options_.priceTag) AddPriceTag(root);
        return *model_;
    }

private:
    void AddNavigation(hl::GameObject& root) {
        auto& agent = root.AddComponent<hl::NavMeshAgent>();
        agent.radius = kAgentRadius;
        agent.height = kAgentHeight;
        model_->navmeshagent = &agent;
        auto& obstacle = root.AddComponent<hl::NavMeshObstacle>();
        obstacle.center = kBoxCentre;
        obstacle.size = kBoxSize;
        model_->navMeshObstacle = &obstacle;
    }

    // A part of the figure; one that follows the rig switches its level of detail with the rest of the figure.
    hl::SkinnedMeshRenderer& Skinned(hl::GameObject& object, const hl::MeshPtr& mesh, const hl::DetailLevelsPtr& levels,
                                     bool followsRig = true) {
        auto& renderer = object.AddComponent<hl::SkinnedMeshRenderer>();
        renderer.mesh = mesh;
        // A loose part gets neither bones nor detail levels: the levels were made from the worn
        // mesh, whose vertices are not in the drag frame.
        if (!followsRig) return renderer;
        renderer.bones = bones_;
        renderer.detailLevels = levels;
        // Centre and radius are the same for all parts rather than taken from each mesh, so body,
        // eyes and clothes judge their detail by one common sphere.
        renderer.detailCentre = CharacterDetail::kCentre;
        renderer.detailRadius = CharacterDetail::kRadius;
        return renderer;
    }

    void AddBody(hl::GameObject& visual) {
        auto& body = Skinned(hl::GameObject::Create("Body", &visual.transform()), assets_->body, assets_->bodyLevels);
        body.castShadowBlob = true;
        // The first entry of each colour list is the starting look, so the catalogue needs at
        // least one skin, lipstick, eye colour and hair colour.
        body.SetSharedMaterials({assets_->skins[0], assets_->lipsticks[0], assets_->black, assets_->black});
        auto& eyes = Skinned(hl::GameObject::Create("Eyes", &visual.transform()), assets_->eyes, assets_->eyeLevels);
        eyes.SetSharedMaterials({assets_->eyeColours[0], assets_->eyeWhite});
        colours_->bodyMesh = &body;
        colours_->eyeMesh = &eyes;
        // The whole palettes go to MaterialControl along with the two renderers, so it has both
        // the choices and the meshes to apply them to.
        colours_->skins = assets_->skins;
        colours_->lipsticks = assets_->lipsticks;
        colours_->eyes = assets_->eyeColours;
        colours_->hairs = assets_->hairs;
        colours_->black = assets_->black;
    }

    // One garment object; `worn` ones follow the rig and can be touched, drag copies are loose.
    Clothes& AddGarment(hl::GameObject& group, ClothesCategory c, size_t id, bool worn) {
        const auto& design = cat_.Of(c)[id];
        const auto& asset = assets_->garments[static_cast<size_t>(c)][id];
        hl::GameObject& object = hl::GameObject::Create(design.name, &group.transform());
        object.SetActive(false);
        // The levels are passed for drag copies too, but Skinned ignores them when the part does
        // not follow the rig.
        auto& renderer = Skinned(object, worn ? asset.mesh : asset.drag.mesh, asset.levels, worn);
        if (!worn) object.transform().SetLocalPosition(asset.drag.pivot);
        auto& garment = object.AddComponent<Clothes>();
        garment.meshRenderer = &renderer;
        // Hair gets no clothes tag, layer or collider, so a touch that looks for garments does not
        // find it. Drag copies get the tag only: without a collider they cannot stand in the way
        // of a pick or a drop ray.
        if (c != ClothesCategory::Hair) {
            object.tag = tags::kClothes;
            if (worn) {
                object.layer = ModelPrefab::kClothesLayer;
                auto& shape = object.AddComponent<hl::MeshCollider>();
                shape.SetSharedMesh(asset.mesh);
                garment.collider = &shape;
            }
        }
        object.AddComponent<LevelEditor>();
        if (HasColourways(c)) {
            auto& colourways = object.AddComponent<RandomMaterialControl>();
            colourways.materialControls = asset.slots;
            colourways.skinnedMeshRenderer = &renderer;
            garment.randomMaterialControl = &colourways;
            // Slot numbers of the asset and of the renderer run in parallel, and each slot needs
            // at least one variant.
            for (size_t slot = 0; slot < asset.slots.size(); ++slot) renderer.SetSharedMaterial(slot, asset.slots[slot].materials[0]);
        } else if (c == ClothesCategory::Accessories) {
            renderer.SetSharedMaterials({asset.material});
        } else {
            renderer.SetSharedMaterials({assets_->hairs[0]});
            // Runs for worn hair and for its drag copy, so the list holds two renderers per
            // hairstyle, the worn ones first because AddCategory runs before AddDragCopies.
            colours_->listOfHairMesh.emplace_back(&renderer);
        }
        return garment;
    }

    void AddCategory(hl::GameObject& visual, ClothesCategory c) {
        hl::GameObject& group = hl::GameObject::Create(std::string(CategoryKey(c)), &visual.transform());
        if (c != ClothesCategory::Hair) group.AddComponent<ClothesParent>().id = static_cast<int>(c);
        // Appending in id order makes the list position equal the garment id.
        for (size_t id = 0; id < cat_.Of(c).size(); ++id) model_->forClothes.List(c).emplace_back(&AddGarment(group, c, id, true));
    }

    void AddDragCopies(hl::GameObject& visual) {
        hl::GameObject& copies = hl::GameObject::Create("DragCopies", &visual.transform());
        // Turning this one object turns the frame for all groups below it; they keep their default
        // placement, so a copy's pivot can be set directly as its local position.
        copies.transform().SetLocalEulerAngles(kDragFrameEuler);
        for (ClothesCategory c : kAllClothesCategories) {
            hl::GameObject& group = hl::GameObject::Create(std::string(CategoryKey(c)), &copies.transform());
            // Fills the list in the same order as AddCategory, so the same index in both lists
            // means the worn garment and its copy.
            for (size_t id = 0; id < cat_.Of(c).size(); ++id)
                model_->forClothesTrigger.List(c).emplace_back(&AddGarment(group, c, id, false));
        }
    }

    void AddUnderwear(hl::GameObject& visual) {
        hl::GameObject& group = hl::GameObject::Create("Underwear", &visual.transform());
        for (size_t i = 0; i < 2; ++i) {
            hl::GameObject& object = hl::GameObject::Create(cat_.underwear[i].name, &group.transform());
            // Underwear follows the rig like a garment but gets no tag, layer or collider, and it
            // is left active.
            auto& renderer = Skinned(object, assets_->underwearMeshes[i], assets_->underwearLevels[i]);
            renderer.SetSharedMaterials({assets_->underwearMaterials[i]});
            auto& piece = object.AddComponent<Clothes>();
            piece.meshRenderer = &renderer;
            model_->underWear.emplace_back(&piece);
        }
    }

    static hl::GameObject& UiChild(hl::GameObject& parent, const char* name) {
        hl::GameObject& object = hl::GameObject::Create(name, &parent.transform());
        auto& rect = object.AddComponent<hl::RectTransform>();
        // Anchors at opposite corners with no extra size make the child fill its parent, whatever
        // the canvas size.
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.sizeDelta = glm::vec2(0.0f);
        return object;
    }

    void AddPriceTag(hl::GameObject& root) {
        hl::GameObject& tag = hl::GameObject::Create("PriceTag", &root.transform());
        tag.transform().SetLocalPosition(kPriceTagPos);
        tag.transform().SetLocalScale(glm::vec3(kPriceTagScale));
        auto& canvas = tag.AddComponent<hl::Canvas>();
        canvas.renderMode = hl::Canvas::RenderMode::WorldSpace;
        canvas.worldSize = kPriceTagSize;
        model_->canvasGroup = &tag.AddComponent<hl::CanvasGroup>();
        // The order fixes the indices in tags: 0 is the affordable plate, 1 the expensive one.
        // Both are created active.
        for (const auto& [name, colour] : {std::pair{"TagAffordable", kAffordableColour}, {"TagExpensive", kExpensiveColour}}) {
            hl::GameObject& plate = UiChild(tag, name);
            auto& image = plate.AddComponent<hl::Image>();
            image.shape = hl::Shape::RoundedRect;
            image.color = colour;
            model_->tags.emplace_back(&plate);
        }
        auto& label = UiChild(tag, "Price").AddComponent<hl::Text>();
        label.fontSize = 60.0f;
        model_->txtValue = &label;
    }

    const GarmentCatalogue& cat_;
    std::shared_ptr<const Assets> assets_;
    ModelPrefab::Options options_;
    AnotherModel* model_ = nullptr;
    MaterialControl* colours_ = nullptr;
    // Empty until CharacterRig::Build returns.
    std::vector<hl::Ref<hl::GameObject>> bones_;
};

}  // namespace

AnotherModel& ModelPrefab::Build(const GarmentCatalogue& catalogue, const std::string& name, hl::Transform* parent,
                                 const Options& options) {
    // A named local, so the scope lasts until Build has finished and the whole tree is complete.
    hl::World::BuildScope scope;
    return Builder(catalogue, options).Build(name, parent);
}

// Uses the default options: price tag and navigation on, showcase state 20 and gate pose 0.
AnotherModel& ModelPrefab::Build(const std::string& name, hl::Transform* parent) {
    return Build(GarmentCatalogue::Default(), name, parent, Options{});
}
