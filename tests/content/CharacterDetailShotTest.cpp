#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "content/ModelPrefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::content {
namespace {

using C = ClothesCategory;

constexpr int kChannelTolerance = 24;  // a figure's outline pixel that a coarser level covers a little otherwise
const glm::vec4 kBackground{0.3f, 0.3f, 0.35f, 1.0f};

// A dressed model facing a perspective camera on her level, drawn small and large.
class CharacterDetailShotTest : public test::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        ModelPrefab::Options options;
        options.priceTag = false;
        options.navigation = false;
        AnotherModel& model = ModelPrefab::Build(GarmentCatalogue::Default(), "Model", nullptr, options);
        for (const auto& [category, id] : {std::pair{C::Top, 0}, std::pair{C::Bottom, 1}, std::pair{C::Hair, 0},
                                           std::pair{C::Shoes, 2}})
            model.forClothes.List(category)[static_cast<size_t>(id)]->gameObject().SetActive(true);
        GameObject& go = GameObject::Create("Camera");
        camera_ = &go.AddComponent<Camera>();
        camera_->backgroundColor = kBackground;
    }

    // The camera `distance` in front of her, looking at her middle.
    void LookFrom(float distance) {
        camera_->transform().SetPosition(glm::vec3(0.0f, 0.9f, distance));
        camera_->transform().LookAt(glm::vec3(0.0f, 0.9f, 0.0f));
    }

    Camera* camera_ = nullptr;
};

// Near she is drawn in full; farther off, coarser, every part of her at once.
TEST_F(CharacterDetailShotTest, AllHerPartsSwitchTogether) {
    int lastTriangles = 0;
    for (const float distance : {1.5f, 3.0f, 6.0f, 12.0f, 24.0f, 48.0f}) {
        SCOPED_TRACE(testing::Message() << "at " << distance);
        LookFrom(distance);
        Render();
        const Renderer::Stats& s = stats();
        ASSERT_GT(s.gpuSkinned, 4);  // body, eyes, underwear and what she wears
        EXPECT_TRUE(s.far == 0 || s.far == s.gpuSkinned) << s.far << " of " << s.gpuSkinned << " parts coarser";
        EXPECT_EQ(s.far == 0, distance < 2.0f);
        if (lastTriangles > 0) {
            EXPECT_LT(s.triangles, lastTriangles);
        }
        lastTriangles = s.triangles;
    }
}

// Small on screen, her coarser level shows her as her full detail does, but for a few outline pixels.
TEST_F(CharacterDetailShotTest, SmallSheLooksAsInFullDetail) {
    struct Case {
        float distance;  // she stands about 300, 60 and 30 of the 240 rows
        double share;    // of the pixels she covers that may differ by more than the tolerance
    };
    for (const Case c : {Case{1.5f, 0.0}, Case{7.0f, 0.1}, Case{14.0f, 0.1}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.distance);
        LookFrom(c.distance);
        surface()->renderer().features.farMeshes = false;
        Render();
        const std::vector<uint8_t> full = pixels();
        surface()->renderer().features.farMeshes = true;
        Render();
        EXPECT_EQ(stats().far > 0, c.distance > 2.0f);
        const std::vector<uint8_t>& coarse = pixels();
        size_t covered = 0, over = 0;
        int worst = 0;
        for (size_t i = 0; i < full.size(); i += 4) {
            int d = 0, fromBackground = 0;
            for (size_t k = 0; k < 3; ++k) {
                d = std::max(d, std::abs(int(full[i + k]) - int(coarse[i + k])));
                fromBackground = std::max(fromBackground, std::abs(int(full[i + k]) - int(kBackground[k] * 255.0f + 0.5f)));
            }
            covered += fromBackground > 2 ? 1 : 0;
            over += d > kChannelTolerance ? 1 : 0;
            worst = std::max(worst, d);
        }
        ASSERT_GT(covered, 50u);
        EXPECT_LE(static_cast<double>(over), c.share * static_cast<double>(covered))
            << over << " of " << covered << " pixels differ by more than " << kChannelTolerance << " (worst " << worst << ")";
    }
}

}  // namespace
}  // namespace hl::content
