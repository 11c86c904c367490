/*
 * Assembles an animated, dressed figure under a parent object. BuildDesignerLook only supplies a
 * fixed outfit and body colours; BuildCharacterLook does the work for any outfit. It creates a
 * visual root with an animator, builds the rig below it, then hangs body, eyes and garments on
 * that one set of bones, so a single pose moves them all. The clips come from the models'
 * controller, and an integer parameter picks among them.
 */
#include "content/DesignerLook.h"

#include <memory>

#include "content/CharacterMeshes.h"
#include "content/CharacterRig.h"
#include "content/GarmentCatalogue.h"
#include "content/ModelAnimations.h"
#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/Vocabulary.h"

namespace hl::content {
namespace {

// Ids in the catalogue's lists; colourway 1 is each garment's second variant.
constexpr LookPiece kOutfit[] = {{ClothesCategory::Outwear, 3, 1}, {ClothesCategory::Top, 6, 1},
                             {ClothesCategory::Bottom, 1, 1},  {ClothesCategory::Shoes, 1, 1},
                             {ClothesCategory::Hair, 3, 0}};
constexpr size_t kSkin = 1;
constexpr size_t kLipstick = 1;
// Used as it stands, while skin and lipstick wrap to the length of their lists, so the hair
// colours must hold this index.
constexpr size_t kHairColour = 0;

MaterialPtr ToMaterial(const GarmentCatalogue::Colour& c) { return MakeMaterial(c.name, c.color); }

// The models' clips, chosen by her own "State" codes.
std::shared_ptr<const AnimatorController> DesignerController() {
    // Built once, on the first call; later figures get the same const controller.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        const auto models = ModelAnimations::Controller();
        auto c = std::make_shared<AnimatorController>();
        c->name = "fashion designer";
        c->parameters.SetInteger(states::kParameter, states::kRunnerIdle);
        // This list must cover every name chooseClip can return, so a new state needs its clip
        // here as well as a case below.
        for (const char* clip : {"walk", "stand", "pushed", "beaten"}) c->AddClip(models->FindClip(clip));
        c->chooseClip = [](const AnimatorParameters& p) -> std::string {
            switch (p.GetInteger(states::kParameter)) {
                case states::kRunnerWalking: return "walk";
                case states::kRunnerPushedBack: return "pushed";
                case states::kRunnerBeaten: return "beaten";
                // Codes without a case, the starting idle one among them, fall back to standing.
                default: return "stand";
            }
        };
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

SkinnedMeshRenderer& Skinned(GameObject& parent, const char* name, MeshPtr mesh,
                             const std::vector<Ref<GameObject>>& bones) {
    auto& renderer = GameObject::Create(name, &parent.transform()).AddComponent<SkinnedMeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.bones = bones;
    // One weight per shape from the start, so the intro's smile sets them in place.
    if (renderer.mesh) renderer.blendShapeWeights.assign(renderer.mesh->blendShapes.size(), 0.0f);
    return renderer;
}

// Returns one material per colour slot, in slot order, to match the garment mesh's submeshes. Hair
// takes its colour from the body's list, and a garment without slots uses its single colour. The
// id is not checked here; the caller must have done so.
std::vector<MaterialPtr> GarmentMaterials(const GarmentCatalogue& cat, const LookPiece& piece) {
    const auto& garment = cat.Of(piece.category)[static_cast<size_t>(piece.id)];
    if (piece.category == ClothesCategory::Hair) return {ToMaterial(cat.body.hairs[kHairColour])};
    if (garment.slots.empty()) return {ToMaterial(garment.colour)};
    std::vector<MaterialPtr> out;
    // Colourway 1 picks the second variant, but in a slot with just one variant 1 % 1 gives 0, so
    // that slot keeps its only colour.
    for (const auto& slot : garment.slots) out.push_back(ToMaterial(slot.variants[piece.colourway % slot.variants.size()]));
    return out;
}

}  // namespace

DesignerLook BuildDesignerLook(GameObject& parent, float footY) {
    return BuildCharacterLook(parent, footY, kOutfit, kSkin, kLipstick);
}

DesignerLook BuildCharacterLook(GameObject& parent, float footY, std::span<const LookPiece> outfit, size_t skin,
                                size_t lipstick) {
    const GarmentCatalogue& cat = GarmentCatalogue::Default();
    GameObject& visual = GameObject::Create("DesignerVisual", &parent.transform());
    // The rig's rest pose has its feet on y = 0, so shifting the root by footY puts the soles at
    // that height in the parent's space.
    visual.transform().SetLocalPosition({0.0f, footY, 0.0f});
    auto& animator = visual.AddComponent<Animator>();
    animator.SetController(DesignerController());
    const auto bones = CharacterRig::Build(visual);

    auto& body = Skinned(visual, "Body", CharacterMeshes::Body(), bones);
    body.castShadowBlob = true;
    const MaterialPtr black = ToMaterial(cat.body.black);
    // The order follows the body's submeshes: skin, lipstick, then the two black slots, which
    // share one material.
    body.SetSharedMaterials({ToMaterial(cat.body.skins[skin % cat.body.skins.size()]),
                             ToMaterial(cat.body.lipsticks[lipstick % cat.body.lipsticks.size()]), black, black});
    Skinned(visual, "Eyes", CharacterMeshes::Eyes(), bones)
        .SetSharedMaterials({ToMaterial(cat.body.eyes[0]), MakeMaterial("eye white", CharacterMeshes::kEyeWhite)});

    for (const LookPiece& piece : outfit) {
        const auto& list = cat.Of(piece.category);
        // An id past the end of its list leaves that piece out and the rest of the outfit is still
        // built; this check also guards the indexing in GarmentMaterials.
        if (static_cast<size_t>(piece.id) >= list.size()) continue;
        const auto& garment = list[static_cast<size_t>(piece.id)];
        Skinned(visual, garment.name.c_str(), CharacterMeshes::Garment(piece.category, garment), bones)
            .SetSharedMaterials(GarmentMaterials(cat, piece));
    }
    return {&animator, &body, bones};
}

}  // namespace hl::content
