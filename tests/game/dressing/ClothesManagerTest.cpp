/*
 * Deals random outfits and checks the rules that hold whatever the seed. SetModels draws starting
 * positions for the pose and hair cursors and dresses the shown models; SetRandomClothes deals
 * from the current positions and, when given a list, reshuffles garments while leaving hair, pose
 * and body colours alone. Worn ids leave the shared pools, and an empty bottom, shoe, top or
 * accessory pool gives way to a fixed range. Tests that loop over seeds reset the world each time,
 * and the ones built on the prefab check colourways and materials.
 */
#include "game/dressing/ClothesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/ModelPrefab.h"
#include "content/OutfitObjects.h"
#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/RandomMaterialControl.h"
#include "tests/support/BareModel.h"
#include "tests/support/FreshProcess.h"

using hl::World;
using C = ClothesCategory;
using Ids = std::vector<int32_t>;

namespace {

// Enough runs for frequency checks: an event with two chances in three is expected about 200
// times, so bounds of 150 and 240 leave ample room.
constexpr int kSeeds = 300;

// Bare models with the catalogue's counts and an empty generator whose pools each case sets.
class GeneratorTest : public hl::test::FreshProcess {
protected:
    ClothesManager& Generator() {
        hl::GameObject& object = hl::GameObject::Create("ClothesManager");
        auto& g = object.AddComponent<ClothesManager>();
        // The cursors index these two sequences and wrap at their lengths, so they are filled here
        // while the garment pools stay empty.
        g.hairNumber = {0, 1, 2};
        g.animNumbers = {0, 1};
        return g;
    }
    // The counts set how many garments each category holds, and the bounds in the tests follow
    // from them: 9 bottoms, 9 shoes, 7 tops and 18 accessories.
    static BareModel Model(const std::string& name = "Model") { return BareModel({18, 9, 5, 9, 7, 3}, name); }
    static const Ids& Worn(const BareModel& m, C c) { return m.model->forClothesId->Ids(c); }
    static int32_t One(const BareModel& m, C c) {
        EXPECT_EQ(Worn(m, c).size(), 1u) << CategoryKey(c);
        // The size check does not stop the test, so an empty list yields -1, which is no garment's
        // id, instead of an out-of-range read.
        return Worn(m, c).empty() ? -1 : Worn(m, c)[0];
    }
};

TEST_F(GeneratorTest, PoolsAreConsumedSoModelsWearDifferentGarments) {
    hl::Random::InitState(4);
    ClothesManager& g = Generator();
    // These pools leave out the ids with pairing rules tested further down, such as bottom 4,
    // shoes 7 and 8 and accessory 3, so bottoms, shoes and tops can be drawn from the pools and
    // the remaining sizes are exact.
    g.bottomNumber = {0, 2, 3, 5, 6};
    g.shoesNumber = {0, 1, 2, 3, 4, 5, 6};
    g.topNumber = {0, 1, 2, 3, 5, 6};
    g.OutwearNumber = {0, 1, 2, 3, 4};
    g.accessoriesCount = {0, 1, 2, 4, 5, 6};
    std::vector<BareModel> models;
    for (int i = 0; i < 3; ++i) models.push_back(Model("M" + std::to_string(i)));
    g.SetModels();

    std::set<int32_t> bottoms, shoes, tops;
    for (const BareModel& m : models) {
        bottoms.insert(One(m, C::Bottom));
        shoes.insert(One(m, C::Shoes));
        tops.insert(One(m, C::Top));
        EXPECT_LE(Worn(m, C::Accessories).size(), 1u);
        EXPECT_LE(Worn(m, C::Outwear).size(), 1u);
        EXPECT_EQ(Worn(m, C::Hair).size(), 1u);
        for (C c : kAllClothesCategories) {
            EXPECT_EQ(m.ShownIds(c), Worn(m, c)) << CategoryKey(c);
            for (int32_t id : Worn(m, c)) EXPECT_TRUE(m.Garment(c, id).isActive);
        }
        for (const auto& piece : m.model->underWear) EXPECT_FALSE(piece->gameObject().activeSelf());
    }
    EXPECT_EQ(bottoms.size(), 3u);
    EXPECT_EQ(shoes.size(), 3u);
    EXPECT_EQ(tops.size(), 3u);
    // Three models take one garment of each kind: 5 bottoms leave 2, 7 pairs of shoes leave 4 and
    // 6 tops leave 3.
    EXPECT_EQ(g.bottomNumber.size(), 2u);
    EXPECT_EQ(g.shoesNumber.size(), 4u);
    EXPECT_EQ(g.topNumber.size(), 3u);
    for (int32_t id : bottoms) EXPECT_EQ(std::count(g.bottomNumber.begin(), g.bottomNumber.end(), id), 0);
    ASSERT_EQ(g.anotherModels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.anotherModels[i].get(), models[i].model);  // creation order
}

TEST_F(GeneratorTest, EmptyPoolsFallBackToFixedRangesAndNeverGiveOutwear) {
    std::map<int32_t, int> accessories;
    int withAccessory = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        // The world is emptied before the next generator is made, since an existing one would win
        // over it and the old models would be dressed too.
        World::Get().Reset();
        hl::Random::InitState(seed);
        ClothesManager& g = Generator();
        BareModel m = Model();
        g.SetModels();
        const int32_t bottom = One(m, C::Bottom);
        EXPECT_GE(bottom, 0);
        EXPECT_LT(bottom, 9);
        EXPECT_GE(One(m, C::Shoes), 0);
        EXPECT_LT(One(m, C::Shoes), 9);
        EXPECT_GE(One(m, C::Top), 0);
        EXPECT_LT(One(m, C::Top), 7);
        EXPECT_TRUE(Worn(m, C::Outwear).empty());
        for (int32_t a : Worn(m, C::Accessories)) {
            ++accessories[a];
            EXPECT_LT(a, 18);
            // Accessory 3 goes only with bottoms 3, 5 and 6, and the rule holds for the fallback
            // range as well as for the pool.
            if (a == 3) {
                EXPECT_TRUE(bottom == 3 || bottom == 5 || bottom == 6) << "seed " << seed;
            }
        }
        withAccessory += !Worn(m, C::Accessories).empty();
    }
    EXPECT_GT(withAccessory, kSeeds / 2);        // two chances in three
    EXPECT_LT(withAccessory, kSeeds * 4 / 5);
    EXPECT_GT(accessories.size(), 12u);          // spread over the range
}

TEST_F(GeneratorTest, Accessory3WaitsInThePoolForASkirt) {
    int worn = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        World::Get().Reset();
        hl::Random::InitState(seed);
        ClothesManager& g = Generator();
        g.accessoriesCount = {3};
        g.bottomNumber = {2, 5};  // the first model gets one of them, the second the other
        BareModel first = Model("A"), second = Model("B");
        g.SetModels();
        // Follows the pool's single entry through the two models. If the first wears bottom 2 she
        // passes it over, and the second, with bottom 5, may still take it; once worn, it must not
        // turn up again.
        bool stillInPool = true;
        for (const BareModel* m : {&first, &second}) {
            const int32_t bottom = One(*m, C::Bottom);
            const bool wears3 = Worn(*m, C::Accessories) == Ids{3};
            if (bottom == 2) {
                EXPECT_FALSE(wears3) << "seed " << seed;
            }
            if (wears3) {
                EXPECT_TRUE(stillInPool) << "seed " << seed;
                stillInPool = false;
                ++worn;
            }
        }
        // The pool must still hold 3 exactly when neither model wore it, so an accessory that was
        // passed over is not lost.
        EXPECT_EQ(g.accessoriesCount == Ids{3}, stillInPool) << "seed " << seed;
    }
    EXPECT_GT(worn, kSeeds / 3);
}

TEST_F(GeneratorTest, TallBootsNeverGoWithLongTrousersAndStayInThePool) {
    for (int32_t bottom : {1, 7, 8}) {
        for (int seed = 0; seed < 100; ++seed) {
            World::Get().Reset();
            hl::Random::InitState(seed);
            ClothesManager& g = Generator();
            g.bottomNumber = {bottom};
            // Both entries are refused with these bottoms, so the shoes come from 0 to 6 and the
            // pool keeps 8 and 7 in their order.
            g.shoesNumber = {8, 7};
            BareModel m = Model();
            g.SetModels();
            const int32_t shoes = One(m, C::Shoes);
            EXPECT_GE(shoes, 0);
            EXPECT_LT(shoes, 7) << "bottom " << bottom << " seed " << seed;
            EXPECT_EQ(g.shoesNumber, (Ids{8, 7}));
        }
    }
    for (int seed = 0; seed < 50; ++seed) {  // with any other bottom the boots are worn and leave the pool
        World::Get().Reset();
        hl::Random::InitState(seed);
        ClothesManager& g = Generator();
        g.bottomNumber = {2};
        g.shoesNumber = {8};
        BareModel m = Model();
        g.SetModels();
        EXPECT_EQ(One(m, C::Shoes), 8);
        EXPECT_TRUE(g.shoesNumber.empty());
    }
}

TEST_F(GeneratorTest, Bottom4TakesATopFromEitherGroupWhateverThePoolHolds) {
    int low = 0, high = 0, removed = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        World::Get().Reset();
        hl::Random::InitState(seed);
        ClothesManager& g = Generator();
        g.bottomNumber = {4};
        // Top 4 is in the pool but does not go with bottom 4. The top is one of 0 to 3 or one from
        // 5 up, even if the pool lacks it: a 2 leaves the pool as it is, while a 5 is taken out
        // and leaves only 4.
        g.topNumber = {4, 5};
        BareModel m = Model();
        g.SetModels();
        const int32_t top = One(m, C::Top);
        EXPECT_NE(top, 4) << "seed " << seed;
        (top >= 5 ? high : low) += 1;
        const bool inPoolBefore = top == 5;
        if (inPoolBefore) {
            EXPECT_EQ(g.topNumber, (Ids{4})) << "seed " << seed;
            ++removed;
        } else {
            EXPECT_EQ(g.topNumber, (Ids{4, 5})) << "seed " << seed;
        }
    }
    EXPECT_GT(low, kSeeds / 3);
    EXPECT_GT(high, kSeeds / 3);
    EXPECT_GT(removed, 0);
}

TEST_F(GeneratorTest, HairAndPoseCursorsCycleThroughTheSequences) {
    ClothesManager& g = Generator();
    g.hairNumber = {2, 0};
    g.animNumbers = {10, 20, 30};
    // Cursor 1 in {2, 0} deals hair 0, 2, 0 and ends at 0. Cursor 2 in {10, 20, 30} deals poses
    // 30, 10, 20 and ends back at 2.
    g.rndHairNumber = 1;
    g.rndAnimNumber = 2;
    std::vector<BareModel> models;
    std::vector<hl::Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        models.push_back(Model("M" + std::to_string(i)));
        animators.push_back(&models.back().root->AddComponent<hl::Animator>());
        models.back().model->animator = animators.back();
    }
    // SetModels would first move both cursors to random positions, so the dressing is called
    // directly.
    g.SetRandomClothes();
    EXPECT_EQ(Worn(models[0], C::Hair), Ids{0});  // position 1
    EXPECT_EQ(Worn(models[1], C::Hair), Ids{2});  // position 0
    EXPECT_EQ(Worn(models[2], C::Hair), Ids{0});  // position 1
    EXPECT_EQ(animators[0]->GetInteger(states::kPoseParameter), 30);
    EXPECT_EQ(animators[1]->GetInteger(states::kPoseParameter), 10);
    EXPECT_EQ(animators[2]->GetInteger(states::kPoseParameter), 20);
    EXPECT_EQ(g.rndHairNumber, 0);
    EXPECT_EQ(g.rndAnimNumber, 2);
}

TEST_F(GeneratorTest, SetModelsStartsTheCursorsAtARandomPosition) {
    std::set<int32_t> starts;
    for (int seed = 0; seed < 40; ++seed) {
        World::Get().Reset();
        hl::Random::InitState(seed);
        ClothesManager& g = Generator();
        g.hairNumber = {0, 1, 2};
        g.animNumbers = {5, 6, 7, 8};
        BareModel m = Model();
        g.SetModels();
        // A second stream with the same seed repeats the generator's first two draws, pose
        // position before hair position. A new draw ahead of them, or a swap of the two, breaks
        // the checks below.
        hl::RandomStream replay(seed);
        const int32_t anim = replay.Range(0, 4);
        const int32_t hair = replay.Range(0, 3);
        // Hair ids equal their positions here, and one dressed model moves each cursor on by one:
        // hair position 2 leaves the cursor at (2 + 1) % 3, which is 0.
        EXPECT_EQ(Worn(m, C::Hair), Ids{hair});
        EXPECT_EQ(g.rndHairNumber, (hair + 1) % 3);
        EXPECT_EQ(g.rndAnimNumber, (anim + 1) % 4);
        starts.insert(hair);
    }
    EXPECT_EQ(starts.size(), 3u);
}

TEST_F(GeneratorTest, OnlyShownModelsAreDressed) {
    ClothesManager& g = Generator();
    BareModel shown = Model("Shown"), hidden = Model("Hidden");
    hidden.root->SetActive(false);
    g.SetModels();
    EXPECT_EQ(Worn(shown, C::Bottom).size(), 1u);
    EXPECT_TRUE(Worn(hidden, C::Bottom).empty());
    ASSERT_EQ(g.anotherModels.size(), 1u);
    EXPECT_EQ(g.anotherModels[0].get(), shown.model);
}

TEST_F(GeneratorTest, TheFirstGeneratorWinsUntilItIsDestroyed) {
    ClothesManager& first = Generator();
    // The first generator outlives the scene change, so the second meets it and is marked for
    // destruction as soon as it is added.
    World::Get().LoadScene(1);
    World::Get().Step(0.016f);
    ClothesManager& second = Generator();
    EXPECT_TRUE(second.gameObject().destroyRequested());
    EXPECT_EQ(ClothesManager::instance.get(), &first);
    World::Get().Step(0.016f);
    // Destruction is carried out by the step that follows, so instance is read after it; once
    // empty, it is taken by the next generator.
    hl::Destroy(first.gameObject());
    World::Get().Step(0.016f);
    EXPECT_FALSE(ClothesManager::instance);
    ClothesManager& third = Generator();
    EXPECT_EQ(ClothesManager::instance.get(), &third);
}

// Real models from the prefab: colourways and body colours.
class DressedModelTest : public GeneratorTest {
protected:
    static std::vector<std::string> BodyMaterials(const AnotherModel& m) {
        const auto& a = *m.materialControl->activeMaterials;
        return {a.activeSkinMat->name, a.activeLipstickMat->name, a.activeEyeMat->name, a.activeHairMat->name};
    }
    static std::vector<int32_t> Colourway(const AnotherModel& m, C c) {
        const auto& ids = m.forClothesId->Ids(c);
        return ids.empty() ? std::vector<int32_t>{} : *m.GarmentById(c, ids[0])->randomMaterialControl->materialIds;
    }
};

TEST_F(DressedModelTest, WornGarmentsGetOneColourwayInEverySlot) {
    hl::Random::InitState(12);
    ClothesManager& g = BuildClothesManager();
    AnotherModel& m = ModelPrefab::Build("Model");
    g.SetModels();
    for (C c : {C::Bottom, C::Shoes, C::Top}) {
        const Clothes& garment = *m.GarmentById(c, m.forClothesId->Ids(c).at(0));
        const RandomMaterialControl& colours = *garment.randomMaterialControl;
        const auto& ids = *colours.materialIds;
        ASSERT_EQ(ids.size(), colours.materialControls.size()) << garment.gameObject().name;
        // A garment with several material slots takes the same index in each. With colourway 1 and
        // two slots the ids are {1, 1}, and each slot shows entry 1 of its own material list.
        EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [&](int32_t v) { return v == ids[0]; }));
        for (size_t s = 0; s < ids.size(); ++s)
            EXPECT_EQ(garment.meshRenderer->sharedMaterials()[s], colours.materialControls[s].materials[ids[0]]);
    }
    const auto& skin = m.materialControl->bodyMesh->sharedMaterials()[0];
    EXPECT_EQ(skin, m.materialControl->activeMaterials->activeSkinMat);
}

TEST_F(DressedModelTest, AReshuffleKeepsHairPoseAndBodyColours) {
    hl::Random::InitState(3);
    ClothesManager& g = BuildClothesManager();
    std::vector<AnotherModel*> models;
    for (int i = 0; i < 3; ++i) models.push_back(&ModelPrefab::Build("Model " + std::to_string(i)));
    g.SetModels();
    // Shared pointers compare by identity, so the check on the record fails if a new one was made,
    // even with equal colours. Holding it here also keeps the old record alive, so a new one
    // cannot appear at its address.
    struct Kept { Ids hair; int pose; std::vector<std::string> body; std::shared_ptr<MaterialControl::ActiveMaterials> record; };
    std::vector<Kept> before;
    for (AnotherModel* m : models)
        before.push_back({m->forClothesId->HairIds, m->animator->GetInteger(states::kPoseParameter), BodyMaterials(*m), m->materialControl->activeMaterials});
    const int32_t hairCursor = g.rndHairNumber, poseCursor = g.rndAnimNumber;

    // What the dressing room does before asking for a reshuffle.
    std::vector<hl::Ref<AnotherModel>> list(models.begin(), models.end());
    // Hair is left out, so it stays shown and recorded while the other five categories are emptied
    // both in the scene and in the id lists.
    for (AnotherModel* m : models) {
        for (C c : {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Top}) {
            for (const auto& garment : m->forClothes.List(c)) garment->gameObject().SetActive(false);
            m->forClothesId->Ids(c).clear();
        }
    }
    // Passing a list asks for a reshuffle of these models. The cursors must not advance, since no
    // hair or pose is dealt.
    g.SetRandomClothes(&list);

    EXPECT_EQ(g.rndHairNumber, hairCursor);
    EXPECT_EQ(g.rndAnimNumber, poseCursor);
    for (size_t i = 0; i < models.size(); ++i) {
        const AnotherModel& m = *models[i];
        EXPECT_EQ(m.forClothesId->HairIds, before[i].hair);
        EXPECT_TRUE(m.GarmentById(C::Hair, before[i].hair[0])->gameObject().activeSelf());
        EXPECT_EQ(m.animator->GetInteger(states::kPoseParameter), before[i].pose);
        EXPECT_EQ(BodyMaterials(m), before[i].body);
        EXPECT_EQ(m.materialControl->activeMaterials, before[i].record);
        EXPECT_EQ(m.forClothesId->bottomIds.size(), 1u);
        EXPECT_EQ(m.forClothesId->ShoesIds.size(), 1u);
        EXPECT_EQ(m.forClothesId->TopIds.size(), 1u);
        EXPECT_EQ(Colourway(m, C::Bottom).size(), m.GarmentById(C::Bottom, m.forClothesId->bottomIds[0])->randomMaterialControl->materialControls.size());
    }
    ASSERT_EQ(g.anotherModels.size(), 3u);
}

}  // namespace
