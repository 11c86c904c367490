/*
 * Checks how a model's outfit is recorded as lists of garment ids and shown again from them, and
 * how the model registry outlives a scene change. SetAllIds writes the ids of the worn garments
 * into the record, and OpenClothes activates the garments the record names and hides the
 * underwear. An id is a garment's position in its category's list, so a record can be carried to
 * another model whose lists match. The registry instance and the cash are static and are cleared
 * by a world reset.
 */
#include "game/core/AnotherModel.h"

#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "tests/support/BareModel.h"
#include "tests/support/FreshProcess.h"

using hl::World;
using C = ClothesCategory;

namespace {

class OutfitRecordTest : public hl::test::FreshProcess {};

TEST_F(OutfitRecordTest, OpenClothesShowsEveryRecordedIdAndHidesTheUnderwear) {
    BareModel m;
    *m.model->forClothesId = {{0, 2}, {1}, {}, {2}, {0}, {1}};
    // The record's lists run in the order accessories, bottom, outwear, shoes, top, hair, so here
    // outwear stays empty.
    m.model->OpenClothes();

    EXPECT_EQ(m.ShownIds(C::Accessories), (std::vector<int>{0, 2}));
    EXPECT_EQ(m.ShownIds(C::Bottom), (std::vector<int>{1}));
    EXPECT_TRUE(m.ShownIds(C::Outwear).empty());
    EXPECT_EQ(m.ShownIds(C::Shoes), (std::vector<int>{2}));
    EXPECT_EQ(m.ShownIds(C::Top), (std::vector<int>{0}));
    EXPECT_EQ(m.ShownIds(C::Hair), (std::vector<int>{1}));
    for (const auto& piece : m.model->underWear) EXPECT_FALSE(piece->gameObject().activeSelf());
}

TEST_F(OutfitRecordTest, OpenClothesWithEmptyRecordOnlyHidesTheUnderwear) {
    BareModel m;
    m.Garment(C::Top, 1).gameObject().SetActive(true);  // left as it is
    m.model->OpenClothes();
    EXPECT_EQ(m.ShownIds(C::Top), (std::vector<int>{1}));
    for (C c : {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Hair}) EXPECT_TRUE(m.ShownIds(c).empty());
    for (const auto& piece : m.model->underWear) EXPECT_FALSE(piece->gameObject().activeSelf());
}

TEST_F(OutfitRecordTest, OpenClothesSkipsIdsBeyondTheList) {
    BareModel m;
    *m.model->forClothesId = {{7}, {-1, 2}, {}, {}, {}, {}};
    // Ids 7 and -1 lie outside the lists and are passed over, while the valid 2 after the -1 is
    // still shown.
    m.model->OpenClothes();
    EXPECT_TRUE(m.ShownIds(C::Accessories).empty());
    EXPECT_EQ(m.ShownIds(C::Bottom), (std::vector<int>{2}));
}

TEST_F(OutfitRecordTest, SetAllIdsRecordsTheWornFlagsPerCategory) {
    BareModel m;
    // If the record were only appended to, these zeros would stay in front of the 1 expected
    // below.
    m.model->forClothesId->bottomIds = {0, 0, 0};  // stale entries are cleared
    // Accessory 2 is put on before 0, yet the record reads 0, 2: ids come out in list order, not
    // in the order of dressing.
    for (auto [c, id] : {std::pair{C::Accessories, 2}, {C::Accessories, 0}, {C::Bottom, 1}, {C::Shoes, 2}, {C::Top, 0}, {C::Hair, 2}})
        m.Garment(c, id).gameObject().SetActive(true);
    m.Garment(C::Outwear, 1).isActive = true;  // the flag counts, not the object
    m.model->SetAllIds();
    const auto& ids = *m.model->forClothesId;
    EXPECT_EQ(ids.accessoriesIds, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(ids.bottomIds, (std::vector<int32_t>{1}));
    EXPECT_EQ(ids.OutwearIds, (std::vector<int32_t>{1}));
    EXPECT_EQ(ids.ShoesIds, (std::vector<int32_t>{2}));
    EXPECT_EQ(ids.TopIds, (std::vector<int32_t>{0}));
    EXPECT_EQ(ids.HairIds, (std::vector<int32_t>{2}));
}

TEST_F(OutfitRecordTest, SetAllIdsThenOpenClothesOnAnotherModelShowsTheSameGarments) {
    BareModel dressed({4, 4, 4, 4, 4, 4}, "Dressed");
    BareModel other({4, 4, 4, 4, 4, 4}, "Other");
    for (auto [c, id] : {std::pair{C::Accessories, 1}, {C::Accessories, 3}, {C::Bottom, 2}, {C::Outwear, 0}, {C::Shoes, 3}, {C::Top, 1}, {C::Hair, 0}})
        dressed.Garment(c, id).gameObject().SetActive(true);
    dressed.model->SetAllIds();

    // Both models now hold the same record object, so a later SetAllIds on either would change it
    // for both.
    other.model->forClothesId = dressed.model->forClothesId;  // adopted by reference, as the later stages do
    other.model->OpenClothes();
    for (C c : kAllClothesCategories) EXPECT_EQ(other.ShownIds(c), dressed.ShownIds(c)) << CategoryKey(c);

    dressed.model->OpenClothes();  // the same model too
    for (C c : kAllClothesCategories) EXPECT_EQ(dressed.ShownIds(c), other.ShownIds(c)) << CategoryKey(c);
}

TEST_F(OutfitRecordTest, AGarmentListedTwiceIsRecordedOnceAtItsFirstPosition) {
    BareModel m;
    auto& tops = m.model->forClothes.listOfTop;
    // The list now has four entries, and both 1 and 3 are the same worn garment.
    tops.push_back(tops[1]);  // top 1 is also top 3
    m.Garment(C::Top, 1).gameObject().SetActive(true);
    m.model->SetAllIds();
    EXPECT_EQ(m.model->forClothesId->TopIds, (std::vector<int32_t>{1}));
    // Looking up the garment at position 3 gives 1, because the search stops at its first place in
    // the list.
    EXPECT_EQ(m.model->IdOf(C::Top, m.Garment(C::Top, 3)), 1);
}

TEST_F(OutfitRecordTest, GarmentByNameFindsTheFirstOfThatName) {
    BareModel m;
    // Two shoes now carry the name "shoes 0" and none is called "shoes 2" any more.
    m.Garment(C::Shoes, 2).gameObject().SetName("shoes 0");
    EXPECT_EQ(m.model->GarmentByName(C::Shoes, "shoes 0"), &m.Garment(C::Shoes, 0));
    EXPECT_EQ(m.model->GarmentByName(C::Shoes, "shoes 2"), nullptr);
    // The ids run from 0 to 2, so 3 is one past the end and gives null.
    EXPECT_EQ(m.model->GarmentById(C::Shoes, 3), nullptr);
}

TEST_F(OutfitRecordTest, TwoModelsGiveTheSameGarmentForTheSameId) {
    BareModel a({3, 3, 3, 3, 3, 3}, "A"), b({3, 3, 3, 3, 3, 3}, "B");
    // Carrying a record between models relies on this: the same id must name the same garment on
    // both.
    for (C c : kAllClothesCategories)
        for (int id = 0; id < 3; ++id)
            EXPECT_EQ(a.model->GarmentById(c, id)->gameObject().name, b.model->GarmentById(c, id)->gameObject().name);
}

TEST_F(OutfitRecordTest, ClothesFlagFollowsTheObjectInTheHierarchy) {
    BareModel m;
    Clothes& top = m.Garment(C::Top, 0);
    // The root is hidden first, so activating the garment changes its own state but not its state
    // in the hierarchy.
    m.root->SetActive(false);
    top.gameObject().SetActive(true);
    EXPECT_FALSE(top.isActive);  // shown under a hidden model: not yet active
    // The garment itself is not touched here; showing its parent is enough to set the flag.
    m.root->SetActive(true);
    EXPECT_TRUE(top.isActive);
    top.gameObject().SetActive(false);
    EXPECT_FALSE(top.isActive);
}

class RegistryTest : public OutfitRecordTest {};

TEST_F(RegistryTest, TheFirstRegistryWinsAndKeepsItsModels) {
    hl::GameObject& first = hl::GameObject::Create("Registry");
    auto& registry = first.AddComponent<AnotherModelManager>();
    BareModel hired;
    registry.activeAnotherModels.emplace_back(hired.model);
    // Placed under the registry's object, the model comes through the scene load along with it.
    hired.root->transform().SetParent(&first.transform());

    World::Get().LoadScene(2);  // no builder: the scene is simply emptied
    World::Get().Step(0.016f);
    hl::GameObject& second = hl::GameObject::Create("Registry");
    auto& copy = second.AddComponent<AnotherModelManager>();
    // A second registry asks for its own destruction as soon as it is added, while the first one
    // lives.
    EXPECT_TRUE(second.destroyRequested());
    // Destruction is only requested so far; the step gives it time to happen before the instance
    // is checked.
    World::Get().Step(0.016f);

    ASSERT_TRUE(AnotherModelManager::instance);
    EXPECT_EQ(AnotherModelManager::instance.get(), &registry);
    (void)copy;
    ASSERT_EQ(registry.activeAnotherModels.size(), 1u);
    EXPECT_EQ(registry.activeAnotherModels[0].get(), hired.model);
}

TEST_F(RegistryTest, ResetForgetsTheRegistryAndTheCash) {
    hl::GameObject::Create("Registry").AddComponent<AnotherModelManager>();
    // A static value, so without the reset it would carry over into the next test.
    AnotherModelManager::totalMoney = 250;
    World::Get().Reset();
    EXPECT_FALSE(AnotherModelManager::instance);
    EXPECT_EQ(AnotherModelManager::totalMoney, 0);
}

}  // namespace
