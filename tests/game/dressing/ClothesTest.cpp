#include "game/core/Clothes.h"

#include <gtest/gtest.h>

#include "content/CharacterRig.h"
#include "content/ModelPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/HeapCounter.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/LevelEditor.h"
#include "tests/support/FreshProcess.h"

using hl::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class GarmentLifeTest : public hl::test::FreshProcess {
protected:
    static void StepFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) World::Get().Step(kStep);
    }
    // Shows a skirt on a model whose rig is lifted 0.3 units, so the posed mesh differs from the rest mesh.
    Clothes& ShowPosedSkirt(AnotherModel& model) {
        Clothes& skirt = *model.forClothes.listOfBottom[6];
        hl::Transform* hips = model.animator->transform().Find("Hips");
        hips->SetLocalPosition(hips->localPosition() + glm::vec3(0.0f, 0.3f, 0.0f));
        model.animator->SetEnabled(false);  // hold the pose
        skirt.gameObject().SetActive(true);
        return skirt;
    }
};

TEST_F(GarmentLifeTest, InTheDressingStageTheTouchShapeIsBakedFromThePoseHalfASecondLater) {
    hl::GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& skirt = ShowPosedSkirt(model);
    const hl::MeshPtr rest = skirt.collider->sharedMesh();
    // Cleared by hand so that the true value checked at the end can come from nothing but the
    // refresh.
    skirt.isActive = false;

    // 24 frames stay short of the half second; the 12 that follow bring the total to 0.6 s, past
    // it.
    StepFor(0.4f);
    EXPECT_EQ(skirt.collider->sharedMesh(), rest);
    StepFor(0.2f);
    const hl::MeshPtr baked = skirt.collider->sharedMesh();
    ASSERT_NE(baked, rest);
    ASSERT_EQ(baked->vertexCount(), rest->vertexCount());
    // The lowest point of the baked mesh has risen by the 0.3 the hips were lifted, which shows
    // the pose was baked and not a plain copy of the rest mesh.
    EXPECT_NEAR(baked->Bounds().first.y - rest->Bounds().first.y, 0.3f, 1e-3f);
    EXPECT_TRUE(skirt.isActive);
}

// A touch shape is baked for every garment shown in the dressing room, so it keeps only what a
// touch needs: the posed positions and every triangle of the mesh in order. Its heap is the shape,
// its positions and one triangle list in a list of one (sanitizer builds count nothing).
TEST_F(GarmentLifeTest, ABakedTouchShapeHoldsThePoseAndEveryTriangleAndNothingMore) {
    hl::GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& skirt = ShowPosedSkirt(model);
    StepFor(0.1f);
    hl::Mesh posed;
    skirt.meshRenderer->BakeMesh(posed);
    std::vector<uint32_t> triangles;
    for (const auto& submesh : posed.submeshes) triangles.insert(triangles.end(), submesh.begin(), submesh.end());

    const int64_t before = hl::HeapCounter::allocations();
    skirt.UpdateCollider();
    const int64_t allocations = hl::HeapCounter::allocations() - before;
    const hl::Mesh& shape = *skirt.collider->sharedMesh();
    EXPECT_TRUE(shape.positions == posed.positions);
    ASSERT_EQ(shape.submeshes.size(), 1u);
    EXPECT_EQ(shape.submeshes[0], triangles);
    if (hl::HeapCounter::counting()) {
        EXPECT_LE(allocations, 4);
    }
}

// The refresh is timed: a garment taken off (or put on) before it runs keeps the flag of
// what it really is when the shape is baked.
class GarmentRefreshFlagTest : public GarmentLifeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GarmentRefreshFlagTest, TheRefreshSetsTheFlagFromTheGarmentsShownState) {
    const bool shownAtRefresh = GetParam();
    hl::GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& skirt = ShowPosedSkirt(model);
    const hl::MeshPtr rest = skirt.collider->sharedMesh();
    // The garment is switched at 0.1 s, while the refresh is still pending; the next 0.5 s carries
    // the test beyond it.
    StepFor(0.1f);
    skirt.gameObject().SetActive(shownAtRefresh);
    StepFor(0.5f);
    EXPECT_NE(skirt.collider->sharedMesh(), rest);  // baked either way
    EXPECT_EQ(skirt.isActive, shownAtRefresh);
}

INSTANTIATE_TEST_SUITE_P(ShownOrTakenOff, GarmentRefreshFlagTest, ::testing::Bool());

TEST_F(GarmentLifeTest, OutsideTheDressingStageTheShapeStaysAsBuilt) {
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& skirt = ShowPosedSkirt(model);
    const hl::MeshPtr rest = skirt.collider->sharedMesh();
    StepFor(1.0f);
    EXPECT_EQ(skirt.collider->sharedMesh(), rest);
}

TEST_F(GarmentLifeTest, AClothGarmentKeepsItsEditorShape) {
    hl::GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& skirt = *model.forClothes.listOfBottom[6];
    skirt.isCloth = true;
    skirt.meshRenderer.reset();  // a cloth garment keeps what the editor set, and is not looked up
    skirt.gameObject().SetActive(true);
    const hl::MeshPtr rest = skirt.collider->sharedMesh();
    EXPECT_FALSE(skirt.meshRenderer);
    // The full second covers the timed refresh, and the direct call after it covers the manual
    // one; neither may replace the shape.
    StepFor(1.0f);
    skirt.UpdateCollider();
    EXPECT_EQ(skirt.collider->sharedMesh(), rest);
}

TEST_F(GarmentLifeTest, UpdateColliderWithoutRendererOrShapeDoesNothing) {
    hl::GameObject& object = hl::GameObject::Create("garment");
    Clothes& bare = object.AddComponent<Clothes>();
    bare.isActive = false;
    bare.UpdateCollider();
    EXPECT_FALSE(bare.isActive);
}

TEST_F(GarmentLifeTest, TheGarmentRemembersWhereItWasCreatedAndTakesItsScale) {
    AnotherModel& model = ModelPrefab::Build("Model");
    Clothes& copy = *model.forClothesTrigger.listOfTop[0];
    copy.transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    copy.scale = 1.25f;
    copy.gameObject().SetActive(true);
    EXPECT_EQ(copy.firstPos, glm::vec3(0.1f, 0.2f, 0.3f));
    // The position is already recorded on activation, but the scale needs one frame to be applied.
    World::Get().Step(kStep);
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(1.25f));  // LevelEditor, on its first frame
}

}  // namespace
