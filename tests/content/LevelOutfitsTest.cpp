// A level's outfits repeat: the generator draws from the shared generator seeded with
// the level index, so entering the same level again dresses every model alike.
#include <gtest/gtest.h>

#include "content/ModelPrefab.h"
#include "content/ModelSnapshot.h"
#include "content/OutfitObjects.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/RandomMaterialControl.h"
#include "tests/support/FreshProcess.h"

using hl::World;
using nlohmann::json;

namespace {

// The models are named "Model 0" to "Model 7" and compared as one list, so the check against
// another level passes as soon as one of them is dressed differently.
constexpr int kModels = 8;

class LevelOutfitsTest : public hl::test::FreshProcess {
protected:

    // Enters level `level` the way the run stage does, and describes what every model wears.
    static json Enter(int level) {
        // The order matters. Reset clears the models of an earlier call, so the same names can be
        // built again. The level must be set before GenerateSeed, which takes its seed from it,
        // and the models must stand in the world before SetModels dresses them. The returned json
        // holds plain values, so it outlives the next Reset.
        World::Get().Reset();
        GameManager::SetLevel(level);
        GameManager::GenerateSeed();
        ClothesManager& generator = BuildClothesManager();
        for (int i = 0; i < kModels; ++i) ModelPrefab::Build("Model " + std::to_string(i));
        generator.SetModels();
        json described = hl::content::ModelsSnapshot();
        for (json& entry : described) {
            // The snapshot's name leads back to the live model, whose chosen colourway ids are
            // added so that the comparison covers colours as well as garments.
            const AnotherModel* model = World::Get().Find(entry["name"].get<std::string>())->GetComponent<AnotherModel>();
            json colourways = json::object();
            // The loop dereferences randomMaterialControl, so it may list only categories whose
            // garments have one; accessories and hair stay out.
            for (ClothesCategory c : {ClothesCategory::Bottom, ClothesCategory::Outwear, ClothesCategory::Shoes, ClothesCategory::Top})
                for (int32_t id : model->forClothesId->Ids(c))
                    colourways[std::string(CategoryKey(c))] = *model->GarmentById(c, id)->randomMaterialControl->materialIds;
            entry["colourways"] = colourways;
        }
        return described;
    }
};

TEST_F(LevelOutfitsTest, TheSameLevelDressesEveryModelAlike) {
    const json first = Enter(4);
    const json again = Enter(4);
    EXPECT_EQ(first, again);
    const json other = Enter(5);
    EXPECT_NE(first, other);
    // Same models, different outfits: the models differ only in what they wear.
    ASSERT_EQ(other.size(), first.size());
}

TEST_F(LevelOutfitsTest, SnapshotListsEveryModelWithWhatSheWears) {
    GameManager::SetLevel(0);
    GameManager::GenerateSeed();
    ClothesManager& generator = BuildClothesManager();
    AnotherModel& shown = ModelPrefab::Build("Shown");
    AnotherModel& hidden = ModelPrefab::Build("Hidden");
    // The model must be hidden before SetModels runs: the empty "worn" list expected below shows
    // that the generator passes over inactive models, while the snapshot still lists them.
    hidden.gameObject().SetActive(false);
    shown.value = 320;
    generator.SetModels();
    hl::content::RegisterModelSnapshot();
    const json section = hl::SnapshotSections::Collect()["models"];
    // Entries follow the order of building, so index 0 is "Shown" and index 1 is "Hidden".
    ASSERT_EQ(section.size(), 2u);
    const json& s = section[0];
    EXPECT_EQ(s["name"], "Shown");
    EXPECT_EQ(s["shown"], true);
    EXPECT_EQ(s["value"], 320);
    for (const char* key : {"accessories", "bottom", "outwear", "shoes", "top", "hair"}) ASSERT_TRUE(s["worn"].contains(key)) << key;
    EXPECT_EQ(s["worn"]["bottom"], json(shown.forClothesId->bottomIds));
    EXPECT_EQ(s["worn"]["hair"], json(shown.forClothesId->HairIds));
    EXPECT_EQ(s["worn"]["top"].size(), 1u);
    EXPECT_TRUE(s["pose"].is_number_integer());
    EXPECT_TRUE(s["body"]["skin"].get<std::string>().starts_with("skin"));
    EXPECT_EQ(section[1]["name"], "Hidden");
    EXPECT_EQ(section[1]["shown"], false);
    EXPECT_TRUE(section[1]["worn"]["bottom"].empty());
}

}  // namespace
