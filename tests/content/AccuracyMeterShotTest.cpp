/*
 * Builds a dressing room directly, without playing a run, and checks in offscreen pixels how the
 * accuracy meters look. Each model is added with a chosen number of targets and of targets met,
 * then the world is stepped for a little over half a second, which brings the full meter's
 * check-mark into its flash. One test projects points of the bars, button and text through the
 * main camera and judges their colours. The other compares the pixels covered by the percentage
 * with those covered by the check-mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/StageRooms.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/MeterRoom.h"

namespace hl::test {
namespace {

// The leading channel has to beat the others by a margin, so brightness alone is not enough: (200,
// 200, 200) fails here.
bool Greenish(const glm::ivec4& p) { return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 60; }
bool Reddish(const glm::ivec4& p) { return p.r > 160 && p.r > p.g + 80; }
// Overlaps with Reddish: (240, 150, 40) passes both, so the two cannot be used to tell such
// colours apart.
bool Amber(const glm::ivec4& p) { return p.r > 180 && p.g > 100 && p.g < p.r && p.b < 90; }
bool Dark(const glm::ivec4& p) { return p.r < 60 && p.g < 60 && p.b < 70; }

// Three models in the dressing room with meters at 0, 1/2 and full, drawn offscreen at 540×960.
class AccuracyMeterShotTest : public OffscreenTest {
protected:
    using C = ClothesCategory;
    void SetUp() override {
        OffscreenTest::SetUp();
        surface()->Resize(540, 960);
        GameObject& object = GameObject::Create("Part2Controller");
        room = &object.AddComponent<Part2Controller>();
        // Disabled, as the tests need its list of models and step the world themselves.
        room->SetEnabled(false);
        content::BuildDressingRoom();
        GameObject& eye = GameObject::Create("Main Camera");
        eye.tag = "MainCamera";
        eye.AddComponent<Camera>().fieldOfView = 50.0f;
        eye.transform().SetPosition({0.0f, 2.0f, -7.0f});
        eye.transform().SetEulerAngles({8.0f, 0.0f, 0.0f});
    }
    // Wears the first `worn` of her `targets` accessories, so the meter stands at worn / targets:
    // 2 and 1 give one half. The clothes go on inside the loop over the targets, so a `worn` above
    // `targets` adds nothing.
    AnotherModel& AddModel(const std::string& name, float x, int targets, int worn) {
        ModelPrefab::Options options;
        options.priceTag = false;
        options.navigation = false;
        AnotherModel& model = ModelPrefab::Build(GarmentCatalogue::Default(), name, nullptr, options);
        model.transform().SetPosition({x, 0.0f, 0.0f});
        // Models are built facing positive z and the camera stands at z = -7, so she is turned
        // half round.
        model.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        content::AccuracyMeter::Build(model);
        room->listOfAllActiveModels.emplace_back(&model);
        for (int i = 0; i < targets; ++i) {
            model.accuracyRateControl->AddTarget(C::Accessories, i);
            if (i < worn) model.forClothes.listOfAccessories[static_cast<size_t>(i)]->gameObject().SetActive(true);
        }
        // These two are not targets: they dress her without counting, and a model with both her
        // accessories still reads %100.
        model.forClothes.listOfBottom[0]->gameObject().SetActive(true);
        model.forClothes.listOfTop[0]->gameObject().SetActive(true);
        model.accuracyRateControl->SetValue(0.2f);
        return model;
    }
    // Cuts off any part of a step: 0.55 seconds are 33 steps.
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) World::Get().Step(1.0f / 60.0f);
    }
    static glm::vec2 CentreOf(const Component& part) {
        const glm::vec3 p = Camera::main()->WorldToScreenPoint(part.gameObject().GetComponent<RectTransform>()->worldCenter());
        return {p.x, p.y};
    }
    // Screen pixel of a point of the bar's trough, `along` 0..1 from its left end.
    static glm::vec2 AlongBar(const AnotherModel& model, float along) {
        const RectTransform& trough = *model.accuracyRateControl->filledImage->gameObject().GetComponent<RectTransform>();
        const UiRect r = trough.rect();
        const glm::vec3 local{r.min.x + (r.max.x - r.min.x) * along, r.center().y, 0.0f};
        const glm::vec3 world = trough.transform().TransformPoint(local);
        const glm::vec3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // Pixels within `half` of `centre` (a square) that pass `test`.
    template <class Test> int CountAround(Test test, glm::vec2 centre, int half) const {
        // A `half` of 12 looks at 25 * 25 = 625 pixels, the centre row and column included.
        int n = 0;
        for (int dx = -half; dx <= half; ++dx)
            for (int dy = -half; dy <= half; ++dy) n += test(Pixel(centre + glm::vec2(dx, dy))) ? 1 : 0;
        return n;
    }

    Part2Controller* room = nullptr;
};

TEST_F(AccuracyMeterShotTest, MetersShowTheirFillInTheGradientsColours) {
    const AnotherModel& empty = AddModel("Empty", -1.3f, 2, 0);
    const AnotherModel& half = AddModel("Half", 0.0f, 2, 1);
    const AnotherModel& full = AddModel("Full", 1.3f, 2, 2);
    Run(0.55f);
    // If the flash's timing changes, the test stops here and not at a pixel count that would be
    // hard to explain.
    ASSERT_EQ(full.accuracyRateControl->tick->GetAlpha(), 1.0f) << "the check-mark is in its flash";
    Render();

    for (float along : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(along);
        EXPECT_TRUE(Dark(Pixel(AlongBar(empty, along)))) << Str(Pixel(AlongBar(empty, along)));
        EXPECT_TRUE(Greenish(Pixel(AlongBar(full, along)))) << Str(Pixel(AlongBar(full, along)));
    }
    EXPECT_TRUE(Amber(Pixel(AlongBar(half, 0.2f)))) << Str(Pixel(AlongBar(half, 0.2f)));
    EXPECT_TRUE(Dark(Pixel(AlongBar(half, 0.8f)))) << Str(Pixel(AlongBar(half, 0.8f)));
    // The check-mark shows where the full meter's button was; the others offer the button.
    EXPECT_GT(CountAround(Greenish, CentreOf(*full.accuracyRateControl->tick), 12), 20);
    for (const AnotherModel* m : {&empty, &half}) {
        // Taken 8 pixels left of the button's centre, where its yellow is expected.
        const glm::ivec4 p = Pixel(CentreOf(*m->accuracyRateControl->rewardedImage) + glm::vec2(-8.0f, 0.0f));
        EXPECT_TRUE(p.r > 200 && p.g > 150 && p.b < 100) << Str(p);
    }
    // The percentage at zero is drawn in the text gradient's red: some pale red pixels left of the bar.
    EXPECT_GT(CountAround(Reddish, CentreOf(*empty.accuracyRateControl->accuracyRateText), 12), 10);
}

// A full meter's "%100", its widest text, ends a little before the check-mark that flashes beside it.
TEST_F(AccuracyMeterShotTest, AFullMetersPercentKeepsOffItsCheckMark) {
    const AnotherModel& full = AddModel("Full", 0.0f, 2, 2);
    Run(0.55f);
    AccuracyRateControl& meter = *full.accuracyRateControl;
    ASSERT_EQ(meter.accuracyRateText->text, "%100");
    ASSERT_EQ(meter.tick->GetAlpha(), 1.0f) << "the check-mark is in its flash";
    const auto text = Covers(meter.accuracyRateText->gameObject()), tick = Covers(meter.tick->gameObject());
    // The check-mark grown by a few pixels: the letters keep that much clear of it.
    constexpr int kGap = 3;
    // The masks hold one flag for each pixel, row by row: at a width of 540, index 1000 is x =
    // 460, y = 1.
    const int width = surface()->width(), height = surface()->height();
    // Flags each pixel within `kGap` of the check-mark, a square of 7 by 7 round each of its
    // pixels. The bounds test keeps a mark at the picture's side from spilling into the
    // neighbouring row.
    std::vector<bool> near(tick.size());
    for (size_t i = 0; i < tick.size(); ++i) {
        if (!tick[i]) continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        for (int dy = -kGap; dy <= kGap; ++dy)
            for (int dx = -kGap; dx <= kGap; ++dx)
                if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                    near[static_cast<size_t>((y + dy) * width + x + dx)] = true;
    }
    int letters = 0, crowded = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        letters += text[i] ? 1 : 0;
        crowded += text[i] && near[i] ? 1 : 0;
    }
    // Text that was not drawn would crowd nothing, so the zero below means something only once
    // enough letter pixels are found.
    ASSERT_GT(letters, 100);
    EXPECT_EQ(crowded, 0);
}

}  // namespace
}  // namespace hl::test
