/*
 * Builds models through ModelPrefab::Build and compares the resulting object tree with the default
 * garment catalogue it is made from. The checks lean on one shared rule: a garment's position in a
 * category list is its index in the catalogue, and the worn garments and their drag copies run in
 * parallel under that index. Later tests look at materials, at where a drag copy rests in the
 * world, at the parts that options leave out and at what activating a garment sets.
 */
#include "content/ModelPrefab.h"

#include <gtest/gtest.h>

#include "content/CharacterRig.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/ClothesParent.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/RandomMaterialControl.h"
#include "tests/support/FreshProcess.h"

using hl::World;
using C = ClothesCategory;

namespace {

// The tests read their expected names and counts from the catalogue instead of repeating them, so
// adding a garment to it needs no change here unless a fixed index such as listOfBottom[3] moves.
class ModelPrefabTest : public hl::test::FreshProcess {
protected:
    const GarmentCatalogue& cat = GarmentCatalogue::Default();
};

TEST_F(ModelPrefabTest, EveryGarmentSitsUnderItsCategoryGroupThreeLevelsBelowTheModel) {
    AnotherModel& model = ModelPrefab::Build("Model");
    EXPECT_EQ(model.gameObject().tag, tags::kAnotherModel);
    EXPECT_NE(model.gameObject().GetComponent<hl::BoxCollider>(), nullptr);
    for (C c : kAllClothesCategories) {
        const auto& list = model.forClothes.List(c);
        // This has to stop the test on a mismatch, because the loop below indexes the catalogue
        // with positions from the model's list and a longer list would read past its end.
        ASSERT_EQ(list.size(), cat.Of(c).size()) << CategoryKey(c);
        for (size_t id = 0; id < list.size(); ++id) {
            const Clothes& g = *list[id];
            const hl::GameObject& object = g.gameObject();
            EXPECT_EQ(object.name, cat.Of(c)[id].name);
            EXPECT_FALSE(object.activeSelf()) << object.name;
            const hl::Transform* group = object.transform().parent();
            ASSERT_NE(group, nullptr);
            // Counting up from the garment gives its category group, one level between, then the
            // model. Code that climbs a fixed number of parents to find the model would break if a
            // level were added.
            EXPECT_EQ(group->parent()->parent(), &model.transform()) << object.name;
            const auto* marker = group->gameObject().GetComponent<ClothesParent>();
            // Hair sits in a group of its own like the rest but has neither the ClothesParent
            // marker nor the clothes tag, so code that searches by either one does not meet it.
            if (c == C::Hair) {
                EXPECT_EQ(marker, nullptr);
                EXPECT_NE(object.tag, tags::kClothes);
            } else {
                ASSERT_NE(marker, nullptr) << object.name;
                EXPECT_EQ(marker->id, static_cast<int>(c));
                EXPECT_EQ(object.tag, tags::kClothes);
                EXPECT_EQ(object.layer, ModelPrefab::kClothesLayer);
                ASSERT_NE(object.GetComponent<hl::MeshCollider>(), nullptr) << object.name;
                EXPECT_TRUE(object.GetComponent<hl::MeshCollider>()->sharedMesh());
            }
            // The test runs both ways: a category with colourways must have the control, and one
            // without must have none.
            EXPECT_EQ(g.randomMaterialControl.get() != nullptr, HasColourways(c)) << object.name;
            ASSERT_TRUE(g.meshRenderer);
            // The skinned mesh needs one bone entry for each bone of the rig, even where a garment
            // follows only some of them.
            EXPECT_EQ(g.meshRenderer->bones.size(), static_cast<size_t>(CharacterRig::kBoneCount));
        }
    }
}

TEST_F(ModelPrefabTest, DragCopiesCarryTheSameNamesAndStayHidden) {
    AnotherModel& model = ModelPrefab::Build("Model");
    for (C c : kAllClothesCategories) {
        const auto& worn = model.forClothes.List(c);
        const auto& copies = model.forClothesTrigger.List(c);
        ASSERT_EQ(copies.size(), worn.size());
        for (size_t i = 0; i < worn.size(); ++i) {
            EXPECT_EQ(copies[i]->gameObject().name, worn[i]->gameObject().name);
            // Equal names alone would also hold if both lists pointed to the same object, so the
            // copy is checked to be a separate one.
            EXPECT_NE(copies[i].get(), worn[i].get());
            EXPECT_FALSE(copies[i]->gameObject().activeSelf());
            EXPECT_EQ(copies[i]->gameObject().GetComponent<hl::MeshCollider>(), nullptr);  // never picked itself
            EXPECT_EQ(copies[i]->randomMaterialControl.get() != nullptr, HasColourways(c));
        }
    }
}

TEST_F(ModelPrefabTest, ColourwaysAndBodyMaterialsComeFromTheCatalogue) {
    AnotherModel& model = ModelPrefab::Build("Model");
    const RandomMaterialControl& jeans = *model.forClothes.listOfBottom[0]->randomMaterialControl;
    const auto& design = cat.Of(C::Bottom)[0];
    ASSERT_EQ(jeans.materialControls.size(), design.slots.size());
    for (size_t s = 0; s < design.slots.size(); ++s) {
        ASSERT_EQ(jeans.materialControls[s].materials.size(), design.slots[s].variants.size());
        // Index 1 is the second variant, so each slot of the first bottom in the catalogue must
        // offer at least two.
        EXPECT_EQ(jeans.materialControls[s].materials[1]->name, design.slots[s].variants[1].name);
    }
    // Building a model offers the variants but chooses none; the ids stay empty until a colourway
    // is picked.
    EXPECT_TRUE(jeans.materialIds->empty());
    const MaterialControl& body = *model.materialControl;
    EXPECT_EQ(body.skins.size(), cat.body.skins.size());
    EXPECT_EQ(body.black->name, "black");
    EXPECT_EQ(body.bodyMesh->sharedMaterials().size(), 4u);
    EXPECT_EQ(body.listOfHairMesh.size(), 2 * cat.Of(C::Hair).size());  // worn hair and its copies
    ASSERT_EQ(model.underWear.size(), 2u);
    EXPECT_EQ(model.underWear[0]->gameObject().name, cat.underwear[0].name);
    // Underwear starts visible, unlike the garments, which are built hidden.
    EXPECT_TRUE(model.underWear[0]->gameObject().activeSelf());
}

// A resting copy covers its garment; its pivot sits in front of the model's box, and its
// up axis (the drop ray) points away from the viewer the model faces.
TEST_F(ModelPrefabTest, ADragCopyRestsOverItsGarmentInFrontOfTheModel) {
    AnotherModel& model = ModelPrefab::Build("Model");
    model.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing a viewer on -z
    const hl::BoxCollider& box = *model.gameObject().GetComponent<hl::BoxCollider>();
    // Hair is left out of this list, so nothing is claimed here about where its copies rest.
    for (C c : {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Top}) {
        const Clothes& worn = *model.forClothes.List(c)[0];
        const Clothes& copy = *model.forClothesTrigger.List(c)[0];
        SCOPED_TRACE(copy.gameObject().name);
        const auto [wornLow, wornHigh] = worn.meshRenderer->mesh->Bounds();
        // The middle of the mesh bounds is taken through the transform into world space, because a
        // copy's pivot lies elsewhere than its garment's and only the drawn shapes are meant to
        // coincide.
        const glm::vec3 wornMiddle = worn.transform().TransformPoint((wornLow + wornHigh) * 0.5f);
        const auto [low, high] = copy.meshRenderer->mesh->Bounds();
        const glm::vec3 copyMiddle = copy.transform().TransformPoint((low + high) * 0.5f);
        EXPECT_LT(glm::distance(copyMiddle, wornMiddle), 1e-3f);
        // After the half turn the model's front is towards -z, so "in front" means a smaller z
        // than the near face of the box.
        EXPECT_LT(copy.transform().position().z, box.bounds().min.z);
        // Both vectors have unit length, so a dot product within 0.0001 of 1 allows a tilt of
        // about 0.8 degrees.
        EXPECT_NEAR(glm::dot(copy.transform().up(), glm::vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-4f);
    }
}

TEST_F(ModelPrefabTest, PriceTagAndNavigationAreOptional) {
    AnotherModel& gate = ModelPrefab::Build("Gate");
    EXPECT_TRUE(gate.txtValue);
    EXPECT_TRUE(gate.canvasGroup);
    EXPECT_EQ(gate.tags.size(), 2u);
    EXPECT_TRUE(gate.navmeshagent);
    EXPECT_TRUE(gate.navMeshObstacle);
    EXPECT_TRUE(gate.forwardPos);
    ASSERT_TRUE(gate.animator);
    EXPECT_EQ(gate.animationClips.size(), 1u);
    EXPECT_EQ(gate.animationClips[0]->name(), "pose");

    // The default build above has the tag and navigation parts. Switching both off leaves the
    // pointers empty, so code that handles such a model has to test them before use.
    ModelPrefab::Options slot;
    slot.priceTag = false;
    slot.navigation = false;
    slot.animationId = 22;
    AnotherModel& dressing = ModelPrefab::Build(cat, "Slot", nullptr, slot);
    EXPECT_FALSE(dressing.txtValue);
    EXPECT_TRUE(dressing.tags.empty());
    EXPECT_FALSE(dressing.navmeshagent);
    EXPECT_EQ(dressing.animationId, 22);
}

TEST_F(ModelPrefabTest, AGarmentShownOnTheModelSetsItsFlagAndFindsItsParts) {
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& skirt = *model.forClothes.listOfBottom[3];
    // Garments are built inactive, so this is the first activation. The fields are read straight
    // after it with no world step between, so they must be filled by then.
    skirt.gameObject().SetActive(true);
    EXPECT_TRUE(skirt.isActive);
    EXPECT_EQ(skirt.firstPos, glm::vec3(0.0f));
    EXPECT_EQ(skirt.collider.get(), skirt.gameObject().GetComponent<hl::MeshCollider>());
}

}  // namespace
