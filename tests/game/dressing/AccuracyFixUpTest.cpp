#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MeterRoom.h"

namespace hl::test {
namespace {

using Ids = std::vector<int>;

// The rewarded fix-up: she takes her target garments from the models who wear them
// and hands back what she wore.
class AccuracyFixUpTest : public MeterRoom {};

TEST_F(AccuracyFixUpTest, BottomsChangeHandsWithTheirColoursAndEveryMeterIsRecomputed) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Bottom, 3, 1);
    Wear(b, C::Bottom, 5, 2);
    Target(a, C::Bottom, {5});
    Target(b, C::Bottom, {3});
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
    Meter(a).FindCorrectClothesId();
    ASSERT_EQ(Worn(a, C::Top), Ids{2});
    EXPECT_NE(a.forClothes.listOfTop[2]->randomMaterialControl->materialIds,
              b.forClothes.listOfTop[2]->randomMaterialControl->materialIds);
}

TEST_F(AccuracyFixUpTest, OuterwearIsTakenFromAModelWhoGetsNothingBackWhenSheWearsNone) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(b, C::Outwear, 2, 1);
    Target(a, C::Outwear, {2});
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
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Top), Ids{0});
    EXPECT_EQ(Worn(b, C::Top), Ids{1});
    EXPECT_EQ(Worn(a, C::Bottom), Ids{2}) << "the other categories are still fetched";
}

// Targets the deal did not give leave their category unchanged, and the first entry of
// a list is read only when there is one.
TEST_F(AccuracyFixUpTest, CategoriesWithoutTargetsAreLeftAsTheyAre) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Bottom, 1);
    Wear(b, C::Bottom, 0);  // bottom 0 would be the stale target id
    Wear(a, C::Top, 3);
    Wear(b, C::Top, 4);
    Target(a, C::Top, {4});
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Bottom), Ids{1});
    EXPECT_EQ(Worn(b, C::Bottom), Ids{0});
    EXPECT_EQ(Worn(a, C::Top), Ids{4});
    EXPECT_EQ(Worn(b, C::Top), Ids{3});
}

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
    Meter(a).FindCorrectClothesId();
    EXPECT_EQ(Worn(a, C::Accessories), (Ids{1, 4}));
    EXPECT_TRUE(Worn(b, C::Accessories).empty());
    EXPECT_EQ(Worn(c, C::Accessories), Ids{4}) << "C keeps hers: the two targets were found before her";
}

TEST_F(AccuracyFixUpTest, WaitsWhileAGarmentIsInHandAndRunsOnceItHasComeDown) {
    AnotherModel& a = AddModel("A");
    AnotherModel& b = AddModel("B");
    Wear(a, C::Bottom, 3);
    Wear(b, C::Bottom, 5);
    Target(a, C::Bottom, {5});
    bool inHand = true;
    room->garmentInHand = [&] { return inHand; };
    Meter(a).FindCorrectClothesId();
    Run(0.5);
    EXPECT_EQ(Worn(a, C::Bottom), Ids{3}) << "nothing moves while a garment is held or flying back";
    inHand = false;
    Frame();
    Frame();
    EXPECT_EQ(Worn(a, C::Bottom), Ids{5});
    EXPECT_EQ(Worn(b, C::Bottom), Ids{3});
}

}  // namespace
}  // namespace hl::test
