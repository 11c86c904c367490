#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/CharacterMeshes.h"
#include "content/ModelPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/MaterialControl.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::content {
namespace {

using C = ClothesCategory;

constexpr int kShotWidth = 240;
constexpr int kShotHeight = 360;
constexpr float kStep = 1.0f / 60.0f;

// Flat colours far apart in hue, so lit pixels still tell which part they show.
const glm::vec4 kSkinGreen{0.1f, 0.85f, 0.1f, 1.0f};
const glm::vec4 kFabricBlue{0.1f, 0.1f, 0.9f, 1.0f};
const glm::vec4 kMarkRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

bool Dominant(const glm::ivec4& p, int channel) {
    const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
    return c > o1 + 50 && c > o2 + 50;
}
bool Skin(const glm::ivec4& p) { return Dominant(p, 1); }
bool Fabric(const glm::ivec4& p) { return Dominant(p, 2); }

// One fashion model on a grey stage, drawn by an orthographic camera.
class CharacterShotTest : public test::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        surface()->Resize(kShotWidth, kShotHeight);
        ModelPrefab::Options options;
        options.priceTag = false;
        options.navigation = false;
        model = &ModelPrefab::Build(GarmentCatalogue::Default(), "Model", nullptr, options);
        for (const auto& piece : model->underWear) piece->gameObject().SetActive(false);
        cameraObject = &GameObject::Create("Camera");
        camera = &cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = kGrey;
    }

    // Shows garment `id` of `category`, every slot in `colour`.
    void Wear(C category, int id, glm::vec4 colour) {
        Clothes& garment = *model->forClothes.List(category)[static_cast<size_t>(id)];
        garment.gameObject().SetActive(true);
        auto* renderer = garment.gameObject().GetComponent<SkinnedMeshRenderer>();
        for (size_t slot = 0; slot < renderer->mesh->submeshes.size(); ++slot)
            renderer->SetSharedMaterial(slot, MakeMaterial("test colour", colour));
    }
    void PaintSkin(glm::vec4 colour) {
        model->materialControl->bodyMesh->SetSharedMaterial(0, MakeMaterial("test skin", colour));
    }
    // The camera `distance` away along `from` (a direction from the model), framing
    // `halfHeight` units above and below `centre`.
    void Look(glm::vec3 from, glm::vec3 centre, float halfHeight) {
        cameraObject->transform().SetPosition(centre + glm::normalize(from) * 5.0f);
        cameraObject->transform().LookAt(centre);
        camera->orthographicSize = halfHeight;
        centre_ = centre;
    }
    // The screen row of world height y (origin bottom).
    int Row(float y) const {
        const float size = camera->orthographicSize;
        return static_cast<int>((y - (centre_.y - size)) / (2.0f * size) * kShotHeight);
    }
    void Walk() { model->animator->SetInteger(states::kParameter, states::kModelWalking); }
    void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) World::Get().Step(kStep);
    }
    // Skin pixels between the lowest fabric pixel of their column and the row `top`:
    // a leg seen there has come through the garment around it.
    int SkinThroughFabric(int top) const {
        int n = 0;
        for (int x = 0; x < kShotWidth; ++x) {
            int hem = -1;
            for (int y = 0; y < top && hem < 0; ++y)
                if (Fabric(Pixel(x, y))) hem = y;
            if (hem < 0) continue;
            for (int y = hem + kEdge; y < top; ++y) n += Skin(Pixel(x, y)) ? 1 : 0;
        }
        return n;
    }
    static constexpr int kEdge = 2;  // rows of blended edge below the hem

    AnotherModel* model = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    glm::vec3 centre_{0.0f};
};

struct LongGarment {
    const char* name;
    std::vector<std::pair<C, int>> outfit;
    float top;  // world height up to which no leg may show through (below the hands)
};

class LongGarmentWalkTest : public CharacterShotTest, public ::testing::WithParamInterface<LongGarment> {};

TEST_P(LongGarmentWalkTest, LegsStayUnderTheGarmentThroughTheStride) {
    const LongGarment& g = GetParam();
    PaintSkin(kSkinGreen);
    for (const auto& [category, id] : g.outfit) Wear(category, id, kFabricBlue);
    Walk();
    const std::pair<const char*, glm::vec3> views[] = {{"side", {1.0f, 0.0f, 0.0f}}, {"back", {0.2f, 0.3f, -1.0f}}};
    for (const auto& [view, from] : views) {
        Look(from, {0.0f, 0.9f, 0.0f}, 1.0f);
        for (int i = 0; i < 9; ++i) {
            RunFor(0.1f);
            Render();
            EXPECT_EQ(SkinThroughFabric(Row(g.top)), 0) << g.name << ", " << view << " view, step " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Outfits, LongGarmentWalkTest,
                         ::testing::Values(LongGarment{"maxi_skirt", {{C::Bottom, 6}}, 0.74f},
                                           LongGarment{"pleated_skirt", {{C::Bottom, 5}}, 0.74f},
                                           LongGarment{"trench_coat", {{C::Bottom, 3}, {C::Outwear, 1}}, 0.74f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A head seen from the front, in the catalogue's own colours.
struct Head {
    const char* name;
    int hair;        // style: id in the hair list
    size_t colour;   // hair colour
    size_t skin;
};

class HeadShotTest : public CharacterShotTest, public ::testing::WithParamInterface<Head> {
protected:
    static constexpr glm::vec3 kHeadCentre{0.0f, 1.66f, 0.0f};
    static constexpr float kHeadHalf = 0.16f;

    void Dress(const Head& h, size_t eyes, size_t lipstick) {
        model->forClothes.List(C::Hair)[static_cast<size_t>(h.hair)]->gameObject().SetActive(true);
        MaterialControl& colours = *model->materialControl;
        *colours.activeMaterials = {colours.hairs[h.colour], colours.eyes[eyes], colours.skins[h.skin], colours.lipsticks[lipstick]};
        colours.SetMaterialAgain();
    }
    // The real colours of the frame's skin, eye and hair pixels: told apart by drawing
    // the frame again with each part in a colour of its own.
    struct Parts {
        std::vector<glm::ivec4> skin, eyes, hair;
    };
    Parts Split(int fromRow, int toRow) {
        Render();
        const std::vector<uint8_t> real = pixels();
        MaterialControl& colours = *model->materialControl;
        PaintSkin(kSkinGreen);
        for (size_t slot = 0; slot < CharacterMeshes::kEyeSlots; ++slot)
            colours.eyeMesh->SetSharedMaterial(slot, MakeMaterial("test eyes", kFabricBlue));
        for (const auto& hair : colours.listOfHairMesh) hair->SetSharedMaterial(0, MakeMaterial("test hair", kMarkRed));
        Render();
        Parts parts;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < kShotWidth; ++x) {
                const size_t i = (static_cast<size_t>(y) * kShotWidth + x) * 4;
                const glm::ivec4 was(real[i], real[i + 1], real[i + 2], real[i + 3]);
                const glm::ivec4 mark = Pixel(x, y);
                if (Skin(mark)) parts.skin.push_back(was);
                if (Fabric(mark)) parts.eyes.push_back(was);
                if (Dominant(mark, 0)) parts.hair.push_back(was);
            }
        colours.SetMaterialAgain();
        colours.eyeMesh->SetSharedMaterial(1, MakeMaterial("eye white", CharacterMeshes::kEyeWhite));
        return parts;
    }
    static glm::vec3 Mean(const std::vector<glm::ivec4>& list) {
        glm::vec3 sum(0.0f);
        for (const auto& p : list) sum += glm::vec3(p);
        return list.empty() ? sum : sum / static_cast<float>(list.size());
    }
    // Pixels of `list` at least `distance` (RGB) from `colour`.
    static int FarFrom(const std::vector<glm::ivec4>& list, glm::vec3 colour, float distance) {
        int n = 0;
        for (const auto& p : list) n += glm::length(glm::vec3(p) - colour) >= distance ? 1 : 0;
        return n;
    }
};

constexpr float kReadable = 40.0f;  // RGB distance at which a part reads against the skin beside it

TEST_P(HeadShotTest, TheHeadShowsHairAndAFaceAgainstItsSkin) {
    const Head& h = GetParam();
    Dress(h, 0, 0);
    Look({0.0f, 0.0f, 1.0f}, kHeadCentre, kHeadHalf);
    const Parts crown = Split(Row(1.72f), Row(1.82f));  // above the brows
    const Parts face = Split(Row(1.58f), Row(1.72f));   // brows to chin
    ASSERT_GT(face.skin.size(), 1000u) << h.name << ": the face is open";
    const glm::vec3 skin = Mean(face.skin);
    EXPECT_GT(FarFrom(face.eyes, skin, kReadable), 150) << h.name << ": both eyes show";
    EXPECT_GT(FarFrom(crown.hair, skin, kReadable), 1500) << h.name << ": the hair reads against the skin";
}

INSTANTIATE_TEST_SUITE_P(Heads, HeadShotTest,
                         ::testing::Values(Head{"pixie_pale_hair_light_skin", 4, 5, 0},
                                           Head{"bob_blonde_tan_skin", 1, 2, 1},
                                           Head{"bun_red_brown_skin", 2, 3, 3},
                                           Head{"long_black_dark_skin", 0, 4, 4},
                                           Head{"ponytail_brown_light_skin", 3, 1, 0},
                                           Head{"curls_dark_medium_skin", 5, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl::content
