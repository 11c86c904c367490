/*
 * Checks which materials a model's eye, skin, lipstick and hair take and on which mesh slots they
 * land. The fixture builds a small model with a body, an eye mesh and two hair meshes, and gives
 * the control pools of different sizes. One case seeds the shared generator and replays the same
 * seed in a stream of its own to predict the picks. The other hands the control a finished record
 * and checks that showing it leaves the generator untouched.
 */
#include "game/dressing/MaterialControl.h"

#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

using hl::World;

namespace {

// Names count up from zero, so Choices("eye", 3) gives eye0, eye1 and eye2. The colour is the same
// for the whole pool.
std::vector<hl::MaterialPtr> Choices(const std::string& prefix, int n) {
    std::vector<hl::MaterialPtr> out;
    for (int i = 0; i < n; ++i) out.push_back(hl::MakeMaterial(prefix + std::to_string(i), glm::vec4(1)));
    return out;
}

class BodyColoursTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        hl::GameObject& model = hl::GameObject::Create("model");
        control = &model.AddComponent<MaterialControl>();
        body = &hl::GameObject::Create("body", &model.transform()).AddComponent<hl::SkinnedMeshRenderer>();
        eyes = &hl::GameObject::Create("eyes", &model.transform()).AddComponent<hl::SkinnedMeshRenderer>();
        for (int i = 0; i < 2; ++i) hair.push_back(&hl::GameObject::Create("hair", &model.transform()).AddComponent<hl::SkinnedMeshRenderer>());
        control->bodyMesh = body;
        control->eyeMesh = eyes;
        for (auto* h : hair) control->listOfHairMesh.emplace_back(h);
        // The pools hold 3, 4, 5 and 6 entries, so a draw made with another pool's count can show
        // up as a mismatch with the replay.
        control->eyes = Choices("eye", 3);
        control->skins = Choices("skin", 4);
        control->lipsticks = Choices("lip", 5);
        control->hairs = Choices("hair", 6);
        control->black = hl::MakeMaterial("black", glm::vec4(0, 0, 0, 1));
    }

    MaterialControl* control = nullptr;
    hl::SkinnedMeshRenderer* body = nullptr;
    hl::SkinnedMeshRenderer* eyes = nullptr;
    std::vector<hl::SkinnedMeshRenderer*> hair;
};

TEST_F(BodyColoursTest, SetMaterialsDrawsEyesSkinLipstickHairInThatOrder) {
    hl::Random::InitState(11);
    control->SetMaterials();
    // Yields the shared generator's values as long as the ranges are asked for in the same order,
    // so the four expectations below must not be reordered.
    hl::RandomStream replay(11);
    const auto& active = *control->activeMaterials;
    EXPECT_EQ(active.activeEyeMat, control->eyes[replay.Range(0, 3)]);
    EXPECT_EQ(active.activeSkinMat, control->skins[replay.Range(0, 4)]);
    EXPECT_EQ(active.activeLipstickMat, control->lipsticks[replay.Range(0, 5)]);
    EXPECT_EQ(active.activeHairMat, control->hairs[replay.Range(0, 6)]);

    // Asserted rather than expected, because the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ(body->sharedMaterials().size(), 4u);
    EXPECT_EQ(body->sharedMaterials()[0], active.activeSkinMat);
    EXPECT_EQ(body->sharedMaterials()[1], active.activeLipstickMat);
    EXPECT_EQ(body->sharedMaterials()[2], control->black);
    EXPECT_EQ(body->sharedMaterials()[3], control->black);
    EXPECT_EQ(eyes->sharedMaterials().at(0), active.activeEyeMat);
    for (auto* h : hair) EXPECT_EQ(h->sharedMaterials().at(0), active.activeHairMat);
}

TEST_F(BodyColoursTest, SetMaterialAgainShowsAnAdoptedRecordWithoutDrawing) {
    // The record is filled in the order hair, eye, skin, lipstick, which differs from the order of
    // the draws.
    auto adopted = std::make_shared<MaterialControl::ActiveMaterials>(
        MaterialControl::ActiveMaterials{control->hairs[5], control->eyes[2], control->skins[1], control->lipsticks[4]});
    control->activeMaterials = adopted;
    hl::Random::InitState(5);
    control->SetMaterialAgain();
    hl::RandomStream replay(5);
    // Both generators start from seed 5, so their first values agree when SetMaterialAgain() has
    // consumed none.
    EXPECT_EQ(hl::Random::Range(0, 1000), replay.Range(0, 1000));
    EXPECT_EQ(body->sharedMaterials()[0], control->skins[1]);
    EXPECT_EQ(body->sharedMaterials()[1], control->lipsticks[4]);
    EXPECT_EQ(body->sharedMaterials()[3], control->black);
    EXPECT_EQ(eyes->sharedMaterials()[0], control->eyes[2]);
    for (auto* h : hair) EXPECT_EQ(h->sharedMaterials()[0], control->hairs[5]);
}

}  // namespace
