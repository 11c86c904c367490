/*
 * Checks how a garment's colourway is drawn, shown, read back and repaired. The link between
 * control and renderer is materialIds, a list with one variant index per slot. SetRandomMat()
 * fills it from one draw and shows it, SetOriginalMat() shows it as it stands, and
 * GetActiveMatId() goes the other way, rebuilding it from the materials on the renderer.
 * SetRuntimeChangeMat() shows a list that fits and otherwise rebuilds it from what is shown.
 * Garment() makes the object under test, and Shown() reads the result as material names.
 */
#include "game/dressing/RandomMaterialControl.h"

#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

using hl::World;

namespace {

// A garment with `slots` material slots of `variants` colourways each ("s<slot> v<variant>").
class ColourwayTest : public hl::test::FreshProcess {
protected:
    // Slot s gets variants + s materials, so Garment(3, 4) has slots of 4, 5 and 6. With a
    // renderer it starts out showing variant 0 in each slot, while materialIds is left as it was.
    // `renderer` points at the last garment built with one, so Shown() reads that garment.
    RandomMaterialControl& Garment(int slots, int variants, bool withRenderer = true) {
        hl::GameObject& g = hl::GameObject::Create("garment");
        auto& control = g.AddComponent<RandomMaterialControl>();
        for (int s = 0; s < slots; ++s) {
            RandomMaterialControl::MaterialControl slot;
            for (int v = 0; v < variants + s; ++v)  // later slots may hold more variants
                slot.materials.push_back(hl::MakeMaterial("s" + std::to_string(s) + " v" + std::to_string(v), glm::vec4(1)));
            control.materialControls.push_back(slot);
        }
        if (withRenderer) {
            renderer = &g.AddComponent<hl::SkinnedMeshRenderer>();
            control.skinnedMeshRenderer = renderer;
            for (int s = 0; s < slots; ++s) renderer->SetSharedMaterial(static_cast<size_t>(s), control.materialControls[s].materials[0]);
        }
        return control;
    }
    // A null material reads as an empty name, so a bare slot fails the comparison instead of being
    // dereferenced.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& m : renderer->sharedMaterials()) names.push_back(m ? m->name : "");
        return names;
    }

    hl::SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(ColourwayTest, SetRandomMatShowsOneColourwayInEverySlot) {
    for (int seed = 0; seed < 20; ++seed) {
        // Clears the previous round's garment. The reference and `renderer` from that round must
        // not be used afterwards; Garment() sets both anew.
        World::Get().Reset();
        hl::Random::InitState(seed);
        RandomMaterialControl& g = Garment(3, 4);
        g.SetRandomMat();
        ASSERT_EQ(g.materialIds->size(), 3u);
        const int v = (*g.materialIds)[0];
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 4);  // drawn from slot 0's count, not the larger later slots
        // One id serves the three slots: 0 to 3 exists in slot 0, and the later slots hold at
        // least as many variants.
        EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{v, v, v}));
        const std::string id = std::to_string(v);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"s0 v" + id, "s1 v" + id, "s2 v" + id}));
    }
}

TEST_F(ColourwayTest, SetRandomMatUsesOneDrawOfTheSharedGenerator) {
    // Seeded before the garment is built, so the replay also relies on building it taking no draw.
    hl::Random::InitState(7);
    RandomMaterialControl& g = Garment(2, 5);
    g.SetRandomMat();
    hl::RandomStream replay(7);
    EXPECT_EQ((*g.materialIds)[0], replay.Range(0, 5));
    EXPECT_EQ(hl::Random::Range(0, 1000), replay.Range(0, 1000));
}

TEST_F(ColourwayTest, GetActiveMatIdRecoversTheShownVariant) {
    RandomMaterialControl& g = Garment(3, 4);
    g.materialIds->assign({2, 2, 2});
    g.SetOriginalMat();
    // Overwrites the list with an id that fits no slot, so {2, 2, 2} has to come from the
    // renderer.
    g.materialIds->assign({9});
    g.GetActiveMatId();
    EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{2, 2, 2}));
}

TEST_F(ColourwayTest, GetActiveMatIdMatchesRendererCopiesByName) {
    RandomMaterialControl& g = Garment(2, 3);
    g.materialIds->assign({1, 1});
    g.SetOriginalMat();
    renderer->material(0)->color = glm::vec4(0.5f);  // a per-renderer copy keeps the name
    // A different material object with a suffix after the name must still resolve to variant 1, so
    // neither the same pointer nor an equal name can be required.
    renderer->SetSharedMaterial(1, hl::MakeMaterial("s1 v1 (Instance)", glm::vec4(1)));
    g.GetActiveMatId();
    EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{1, 1}));
}

TEST_F(ColourwayTest, GetActiveMatIdAppendsNothingForAnUnmatchedSlot) {
    RandomMaterialControl& g = Garment(3, 4);
    g.materialIds->assign({1, 3, 2});
    g.SetOriginalMat();
    // Once slot 1 matches nothing, positions in the list stop lining up with slots: the 2 that
    // belongs to slot 2 ends up at index 1.
    renderer->SetSharedMaterial(1, hl::MakeMaterial("something else", glm::vec4(1)));
    g.GetActiveMatId();
    EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{1, 2}));  // shorter than the slot count
}

TEST_F(ColourwayTest, GetActiveMatIdFindsAVariantShownInAnySlot) {
    RandomMaterialControl& g = Garment(2, 3);
    renderer->SetSharedMaterial(0, g.materialControls[1].materials[2]);  // slot 1's variant shown in slot 0
    renderer->SetSharedMaterial(1, hl::MakeMaterial("other", glm::vec4(1)));
    g.GetActiveMatId();
    EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{2}));  // slot 0 matches nothing, slot 1 finds v2 in slot 0
}

TEST_F(ColourwayTest, SetOriginalMatShowsTheListAndIgnoresAnEmptyOne) {
    RandomMaterialControl& g = Garment(2, 3);
    g.materialIds->assign({2, 1});
    g.SetOriginalMat();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0 v2", "s1 v1"}));
    g.materialIds->clear();
    g.SetOriginalMat();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0 v2", "s1 v1"}));
}

TEST_F(ColourwayTest, SetRuntimeChangeMatRepairsAListThatDoesNotFit) {
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {{"too short", {0}}, {"id beyond its slot", {1, 7}}, {"negative id", {-1, 1}}};
    for (const Case& c : cases) {
        World::Get().Reset();
        RandomMaterialControl& g = Garment(2, 3);
        // Puts variant 2 on the renderer first. That is the state the repair reads back after the
        // list is overwritten with one that does not fit: one id for two slots, 7 where slot 1
        // ends at 3, or a negative id.
        g.materialIds->assign({2, 2});
        g.SetOriginalMat();
        *g.materialIds = c.ids;
        g.SetRuntimeChangeMat();
        EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{2, 2})) << c.what;
        EXPECT_EQ(Shown(), (std::vector<std::string>{"s0 v2", "s1 v2"})) << c.what;
    }
}

TEST_F(ColourwayTest, SetRuntimeChangeMatShowsAFittingList) {
    RandomMaterialControl& g = Garment(2, 3);
    g.materialIds->assign({1, 3});  // slot 1 holds four variants
    g.SetRuntimeChangeMat();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0 v1", "s1 v3"}));
    EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{1, 3}));
}

TEST_F(ColourwayTest, SharedIdListIsRefilledInPlace) {
    RandomMaterialControl& a = Garment(2, 3);
    RandomMaterialControl& b = Garment(2, 3);
    // From here both controls hold the same list object, so ids assigned through `a` are seen
    // through `b`.
    b.materialIds = a.materialIds;
    a.materialIds->assign({1, 1});
    a.SetOriginalMat();
    a.GetActiveMatId();
    EXPECT_EQ(*b.materialIds, (std::vector<int32_t>{1, 1}));
}

TEST_F(ColourwayTest, WithoutRendererNothingHappens) {
    RandomMaterialControl& g = Garment(2, 3, false);
    // One id for two slots does not fit, which would call for a repair if there were a renderer.
    // The list staying {1} shows that the three calls stop before touching it.
    g.materialIds->assign({1});
    hl::Random::InitState(3);
    g.SetRandomMat();
    g.SetRuntimeChangeMat();
    g.GetActiveMatId();
    EXPECT_EQ(*g.materialIds, (std::vector<int32_t>{1}));
    hl::RandomStream replay(3);
    EXPECT_EQ(hl::Random::Range(0, 1000), replay.Range(0, 1000));  // no draw taken
}

}  // namespace
