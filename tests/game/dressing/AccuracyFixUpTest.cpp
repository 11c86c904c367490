#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/MeterRoom.h"

namespace hl::test {
namespace {

using Ids = std::vector<int>;

// The rewarded fix-up: she takes her target garments from the models who wear them
// and hands back what she wore.
class AccuracyFixUpTest : public MeterRoom {
protected:
    // The fix-up runs only for a model with a bottom, a top and a shoe target: gives her
    // those the case left out, garment `id` of the category, worn (so it stays where it is).
    static void CompleteTargets(AnotherModel& model, int id = 0) {
        for (C c : {C::Bottom, C::Top, C::Shoes}) {
            if (!Meter(model).accuracyRateIds.Ids(c).empty()) continue;
            Wear(model, c, id);
            Target(model, c, {id});
        }
    }

    // A in bottom 3 wants B's bottom 5 while a garment is held: the fix-up waits until `inHand` clears.
    struct Pair {
        AnotherModel& a;
        AnotherModel& b;
    };
    Pair BottomWantedWhileAGarmentIsHeld() {
        AnotherModel& a = AddModel("A");
        AnotherModel& b = AddModel("B");
        Wear(a, C::Bottom, 3);
        Wear(b, C::Bottom, 5);
        Target(a, C::Bottom, {5});
        CompleteTargets(a);
        room->garmentInHand = [this] { return inHand; };
        return {a, b};
    }
    bool inHand = true;
};

TEST_F(AccuracyFixUpTest, BottomsChangeHandsWithTheirColoursAndEveryMeterIsRecomputed) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Bottom, 3, 1);
    Wear(b, C::Bottom, 5, 2);
    Target(a, C::Bottom, {5});
    Target(b, C::Bottom, {3});
    CompleteTargets(a, 0);
    CompleteTargets(b, 1);
    Meter(a).FindCorrectClothesId();

    EXPECT_EQ(Worn(a, C::Bottom), Ids{5});
    EXPECT_EQ(Worn(b, C::Bottom), Ids{3});
    EXPECT_TRUE(Shows(a, C::Bottom, 5, 2)) << "A's new bottom keeps B's colours";
    EXPECT_TRUE(Shows(b, C::Bottom, 3, 1)) << "B's bottom in exchange keeps A's colours";
    EXPECT_EQ(ColourIds(a, C::Bottom, 5), std::vector<int32_t>(ColourIds(a, C::Bottom, 5).size(), 2));
    EXPECT_EQ(Meter(a).bottom.get(), a.forClothes.listOfBottom[5].get());
    EXPECT_EQ(Meter(a).clothAndModel.oldBottom.get(), b.forClothes.listOfBottom[3].get());
    EXPECT_EQ(Meter(a).clothAndModel.bottomModel.get(), &b);
    EXPECT_EQ(Meter(a).score, 1.0f);
    EXPECT_EQ(Meter(b).score, 1.0f) << "the other models' meters are recomputed too";
}

TEST_F(AccuracyFixUpTest, ColourIdsAreCopiedNotShared) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Top, 1, 0);
    Wear(b, C::Top, 2, 1);
    Target(a, C::Top, {2});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    ASSERT_EQ(Worn(a, C::Top), Ids{2});
    EXPECT_NE(a.forClothes.listOfTop[2]->randomMaterialControl->materialIds,
              b.forClothes.listOfTop[2]->randomMaterialControl->materialIds);
}

// B, before her in the room, wears the same design: the two still trade colours, as
// any exchange does.
TEST_F(AccuracyFixUpTest, TheSameDesignOnAnEarlierModelTradesColours) {
    AnotherModel& b = AddModel("B");
    AnotherModel& a = AddModel("A");
    Wear(a, C::Bottom, 5, 1);
    Wear(b, C::Bottom, 5, 2);
    Target(a, C::Bottom, {5});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    ASSERT_EQ(Worn(a, C::Bottom), Ids{5});
    ASSERT_EQ(Worn(b, C::Bottom), Ids{5});
    EXPECT_TRUE(Shows(a, C::Bottom, 5, 2));
    EXPECT_TRUE(Shows(b, C::Bottom, 5, 1)) << "B gets hers back in A's former colours";
}

// Colour ids travel as they are: a garment that carries none hands none on, while a
// fetched garment without ids leaves hers as they were.
TEST_F(AccuracyFixUpTest, AnEmptyIdListIsHandedBackButNeverFetched) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Bottom, 3, 1);
    Wear(b, C::Bottom, 5);
    a.forClothes.listOfBottom[3]->randomMaterialControl->materialIds->clear();
    b.forClothes.listOfBottom[5]->randomMaterialControl->materialIds->clear();
    a.forClothes.listOfBottom[5]->randomMaterialControl->materialIds->assign(4, 2);
    b.forClothes.listOfBottom[3]->randomMaterialControl->materialIds->assign(4, 2);
    Target(a, C::Bottom, {5});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    ASSERT_EQ(Worn(a, C::Bottom), Ids{5});
    ASSERT_EQ(Worn(b, C::Bottom), Ids{3});
    EXPECT_TRUE(ColourIds(b, C::Bottom, 3).empty()) << "B's bottom takes A's list, which was empty";
    EXPECT_EQ(ColourIds(a, C::Bottom, 5), std::vector<int32_t>(4, 2)) << "A's fetched bottom keeps its own list";
}

TEST_F(AccuracyFixUpTest, OuterwearIsTakenFromAModelWhoGetsNothingBackWhenSheWearsNone) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(b, C::Outwear, 2, 1);
    Target(a, C::Outwear, {2});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Outwear), Ids{2});
    EXPECT_TRUE(Worn(b, C::Outwear).empty());
    EXPECT_TRUE(Shows(a, C::Outwear, 2, 1));
    EXPECT_FALSE(Meter(a).clothAndModel.outwearModel) << "nothing was handed back";
}

TEST_F(AccuracyFixUpTest, AModelAlreadyInHerTargetKeepsItAndItsColours) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Shoes, 4, 2);
    Wear(b, C::Shoes, 1, 0);
    Target(b, C::Shoes, {4});  // B comes after A, so the walk finds A's own pair first
    Target(a, C::Shoes, {4});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Shoes), Ids{4});
    EXPECT_EQ(Worn(b, C::Shoes), Ids{1});
    EXPECT_TRUE(Shows(a, C::Shoes, 4, 2));
}

TEST_F(AccuracyFixUpTest, AGarmentNobodyWearsLeavesThatCategoryAlone) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Top, 0);
    Wear(b, C::Top, 1);
    Wear(b, C::Bottom, 2);
    Target(a, C::Top, {6});
    Target(a, C::Bottom, {2});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Top), Ids{0});
    EXPECT_EQ(Worn(b, C::Top), Ids{1});
    EXPECT_EQ(Worn(a, C::Bottom), Ids{2}) << "the other categories are still fetched";
}

// Outerwear the deal gave her no target for stays as it is: its target id would be the
// stale 0, which B wears.
TEST_F(AccuracyFixUpTest, OuterwearWithoutATargetIsLeftAsItIs) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Outwear, 1);
    Wear(b, C::Outwear, 0);
    Wear(a, C::Top, 3);
    Wear(b, C::Top, 4);
    Target(a, C::Top, {4});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Outwear), Ids{1});
    EXPECT_EQ(Worn(b, C::Outwear), Ids{0});
    EXPECT_EQ(Worn(a, C::Top), Ids{4});
    EXPECT_EQ(Worn(b, C::Top), Ids{3});
}

// Without a bottom, a top or a shoe target the fix-up does nothing at all, not even in
// the categories she has targets for; the button takes the next press.
struct MissingTargetCase {
    const char* name;
    std::vector<ClothesCategory> missing;  // the categories left without a target
};

class MissingTargetTest : public AccuracyFixUpTest, public ::testing::WithParamInterface<MissingTargetCase> {};

TEST_P(MissingTargetTest, TheFixUpDoesNothingAndReArmsTheButton) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    const struct {
        C category;
        int hers, wanted;  // she wears `hers`; B wears `wanted`, her target
    } pieces[] = {{C::Bottom, 1, 0}, {C::Top, 3, 4}, {C::Shoes, 0, 1}, {C::Outwear, 1, 2}};
    Wear(a, C::Accessories, 2);
    Wear(b, C::Accessories, 1);
    Target(a, C::Accessories, {1});
    for (const auto& p : pieces) {
        Wear(a, p.category, p.hers);
        Wear(b, p.category, p.wanted);
        const auto& missing = GetParam().missing;
        if (std::find(missing.begin(), missing.end(), p.category) == missing.end()) Target(a, p.category, {p.wanted});
    }
    Meter(a).isFull = true;  // as the press on the button leaves it
    Meter(a).FindCorrectClothesId();
    Run(0.3);
    for (const auto& p : pieces) {
        EXPECT_EQ(Worn(a, p.category), Ids{p.hers}) << CategoryKey(p.category);
        EXPECT_EQ(Worn(b, p.category), Ids{p.wanted}) << CategoryKey(p.category);
    }
    EXPECT_EQ(Worn(a, C::Accessories), Ids{2});
    EXPECT_EQ(Worn(b, C::Accessories), Ids{1});
    EXPECT_FALSE(Meter(a).bottom || Meter(a).top || Meter(a).shoe || Meter(a).outwear);
    EXPECT_TRUE(Meter(a).clothesAccessories.empty());
    EXPECT_FALSE(Meter(a).isFull) << "the button is not left dead";
}

INSTANTIATE_TEST_SUITE_P(Targets, MissingTargetTest,
                         ::testing::Values(MissingTargetCase{"NoBottom", {ClothesCategory::Bottom}},
                                           MissingTargetCase{"NoTop", {ClothesCategory::Top}},
                                           MissingTargetCase{"NoShoes", {ClothesCategory::Shoes}},
                                           MissingTargetCase{"OnlyOuterwearAndAccessories",
                                                             {ClothesCategory::Bottom, ClothesCategory::Top,
                                                              ClothesCategory::Shoes}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Accessories of a kind she already wears: hats are "hat 1" (0), "hat 2" (6), "hat 3" (17).
struct KindCase {
    const char* name;
    int herHat;        // the hat she wears
    Ids herHats;       // hats she wears afterwards
    Ids sourceHats;    // hats the source wears afterwards
};

class AccessoryKindTest : public AccuracyFixUpTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AccessoryKindTest, TheFirstOfTheKindMovesToTheSourceALaterOneStays) {
    const KindCase& k = GetParam();
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Accessories, k.herHat);
    Wear(b, C::Accessories, 6);
    Wear(b, C::Accessories, 2);  // a bag she does not want
    Target(a, C::Accessories, {6});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    const auto hats = [](const AnotherModel& m) {
        Ids out;
        for (int id : Worn(m, C::Accessories))
            if (id == 0 || id == 6 || id == 17) out.push_back(id);
        return out;
    };
    EXPECT_EQ(hats(a), k.herHats);
    EXPECT_EQ(hats(b), k.sourceHats);
    EXPECT_EQ(Worn(b, C::Accessories).size(), k.sourceHats.size() + 1) << "the bag stays with B";
    ASSERT_EQ(Meter(a).clothAndModel.accessoriesModels.size(), 1u);
    EXPECT_EQ(Meter(a).clothAndModel.accessoriesModels[0].get(), &b);
}

INSTANTIATE_TEST_SUITE_P(Hats, AccessoryKindTest,
                         ::testing::Values(KindCase{"first", 0, {6}, {0}}, KindCase{"later", 17, {6, 17}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccuracyFixUpTest, AccessoriesComeFromEveryModelUntilSheHasThemAll) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    AnotherModel& c = AddModel("C");
    Wear(b, C::Accessories, 1);   // glasses 1
    Wear(c, C::Accessories, 4);   // necklace 1
    Wear(a, C::Accessories, 4);   // hers already: the walk meets her before C
    Target(a, C::Accessories, {1, 4});
    CompleteTargets(a);
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Accessories), (Ids{1, 4}));
    EXPECT_TRUE(Worn(b, C::Accessories).empty());
    EXPECT_EQ(Worn(c, C::Accessories), Ids{4}) << "C keeps hers: the two targets were found before her";
}

TEST_F(AccuracyFixUpTest, WaitsWhileAGarmentIsInHandAndRunsOnceItHasComeDown) {
    auto [a, b] = BottomWantedWhileAGarmentIsHeld();
    Meter(a).FindCorrectClothesId();
    Run(0.5);
    EXPECT_EQ(Worn(a, C::Bottom), Ids{3}) << "nothing moves while a garment is held or flying back";
    inHand = false;
    Frame();
    Frame();
    EXPECT_EQ(Worn(a, C::Bottom), Ids{5});
    EXPECT_EQ(Worn(b, C::Bottom), Ids{3});
}

// The done press puts the garment back and records the outfits: a fix-up still waiting
// for it changes nothing afterwards.
TEST_F(AccuracyFixUpTest, AFixUpStillWaitingAtTheDonePressChangesNothing) {
    auto [a, b] = BottomWantedWhileAGarmentIsHeld();
    room->putGarmentBack = [&] { inHand = false; };
    Meter(a).FindCorrectClothesId();
    Frame();
    room->SetNewAnotherModels();
    ASSERT_TRUE(room->handedOver());
    Run(0.5);
    EXPECT_EQ(Worn(a, C::Bottom), Ids{3});
    EXPECT_EQ(Worn(b, C::Bottom), Ids{5});
}

}  // namespace
}  // namespace hl::test
