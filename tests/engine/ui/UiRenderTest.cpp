#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/runtime/HeapCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/UiRects.h"

namespace hl {
namespace {

using test::Near;
using test::Str;

// The frame is 160x240 pixels: a 1080x1920 reference canvas at 0.148 pixels per unit
// would be tiny, so these canvases use a 160x240 reference (one unit per pixel).
class UiRenderTest : public test::OffscreenTest {
protected:
    Canvas& MakeCanvas() {
        GameObject& camGo = GameObject::Create("Cam");
        camGo.AddComponent<Camera>().backgroundColor = glm::vec4(0, 0, 0, 1);
        auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
        canvas.referenceResolution = glm::vec2(kWidth, kHeight);
        return canvas;
    }
    template <class G>
    G& Make(Canvas& canvas, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return test::AnchoredRect("Element", canvas.transform(), anchor, anchor, position, size).gameObject().AddComponent<G>();
    }
    // A left-aligned label in a 140x40 box whose lower-left corner is at `position`.
    Text& MakeLabel(Canvas& canvas, glm::vec2 position, const char* text, float fontSize, glm::vec4 colour) {
        auto& label = Make<Text>(canvas, {0, 0}, position, {140, 40});
        label.text = text;
        label.fontSize = fontSize;
        label.color = colour;
        label.alignment = Text::Alignment::MiddleLeft;
        return label;
    }
    // Pixels in [x0, x1) × [y0, y1) whose red channel is above 128.
    int RedCount(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y).r > 128 ? 1 : 0;
        return n;
    }
};

TEST_F(UiRenderTest, ImageCoversItsAnchoredRectangle) {
    Canvas& canvas = MakeCanvas();
    auto& image = Make<Image>(canvas, {1, 1}, {-10, -20}, {50, 30});  // top-right corner
    image.color = glm::vec4(1, 0, 0, 1);
    Render();
    // Covers x 100..150, y 190..220.
    EXPECT_TRUE(Near(Pixel(125, 205), {255, 0, 0}));
    EXPECT_EQ(RedCount(100, 190, 150, 220), 50 * 30);
    EXPECT_EQ(RedCount(0, 0, kWidth, kHeight), 50 * 30);

    // Fade groups scale the alpha; a rounded rect leaves its corners out.
    auto& group = image.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    image.shape = Shape::RoundedRect;
    image.cornerRadius = 10;
    Render();
    EXPECT_TRUE(Near(Pixel(125, 205), {128, 0, 0}, 3)) << Str(Pixel(125, 205));
    EXPECT_TRUE(Near(Pixel(100, 190), {0, 0, 0}));
}

TEST_F(UiRenderTest, FillAmountCutsTheImage) {
    Canvas& canvas = MakeCanvas();
    auto& bar = Make<Image>(canvas, {0, 0}, {0, 0}, {100, 20});
    bar.color = glm::vec4(1, 0, 0, 1);
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
    auto& pie = Make<Image>(canvas, {0, 1}, {0, 0}, {60, 60});
    pie.color = glm::vec4(1, 0, 0, 1);
    pie.fillMethod = FillMethod::Radial360;
    pie.fillOrigin = FillOrigin::Top;
    pie.SetFillAmount(0.25f);  // clockwise from the top: the upper-right quarter
    Render();
    EXPECT_NEAR(RedCount(0, 0, 100, 20), 25 * 20, 20);
    EXPECT_TRUE(Near(Pixel(10, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(40, 10), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(45, 225), {255, 0, 0}));  // upper right of the pie (which spans y 180..240)
    EXPECT_TRUE(Near(Pixel(15, 225), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(45, 195), {0, 0, 0}));
}

TEST_F(UiRenderTest, TextIsDrawnAtItsAnchoredSpotInItsColour) {
    Canvas& canvas = MakeCanvas();
    Text& label = MakeLabel(canvas, {10, 10}, "HEMLINE", 24, glm::vec4(1, 0, 0, 1));  // x 10..150, y 10..50
    Render();
    const int inside = RedCount(10, 10, 150, 50);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(RedCount(0, 0, kWidth, kHeight), inside);
    EXPECT_GT(RedCount(10, 10, 40, 50), 20);  // left-aligned: the first letters are at the left edge

    label.alignment = Text::Alignment::MiddleRight;
    Render();
    EXPECT_EQ(RedCount(10, 10, 40, 50), 0);
    EXPECT_GT(RedCount(120, 10, 150, 50), 20);

    label.color.a = 0.0f;  // a faded label draws nothing
    Render();
    EXPECT_EQ(RedCount(0, 0, kWidth, kHeight), 0);
}

// A backdrop is a plate fitted to the lines, wherever they are aligned, under the letters, and it
// fades with the text.
TEST_F(UiRenderTest, ATextsBackdropFitsItsLinesAndFadesWithIt) {
    Canvas& canvas = MakeCanvas();
    Text& label = MakeLabel(canvas, {10, 100}, "HEM", 20, glm::vec4(0, 0, 1, 1));  // x 10..150, y 100..140
    label.backdrop = glm::vec4(1, 0, 0, 1);
    label.backdropPadding = glm::vec2(6, 4);
    Render();
    const float width = label.preferredSize().x;
    const int right = 10 + static_cast<int>(width);
    EXPECT_TRUE(Near(Pixel(7, 120), {255, 0, 0})) << "the plate reaches past the first letter: " << Str(Pixel(7, 120));
    EXPECT_TRUE(Near(Pixel(right + 3, 120), {255, 0, 0})) << "and past the last: " << Str(Pixel(right + 3, 120));
    EXPECT_EQ(RedCount(right + 8, 100, 150, 140), 0) << "but no further than its padding";
    EXPECT_EQ(RedCount(0, 0, kWidth, 104), 0) << "nor below the line's padding";
    int letters = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 10; x < right; ++x) letters += Pixel(x, y).b > 128 ? 1 : 0;
    EXPECT_GT(letters, 30) << "the letters draw over it";

    label.alignment = Text::Alignment::MiddleRight;
    Render();
    EXPECT_EQ(RedCount(10, 100, 150 - static_cast<int>(width) - 8, 140), 0) << "it follows the lines";
    EXPECT_TRUE(Near(Pixel(153, 120), {255, 0, 0})) << Str(Pixel(153, 120));

    label.color.a = 0.5f;
    Render();
    EXPECT_TRUE(Near(Pixel(153, 120), {128, 0, 0}, 3)) << "half faded: " << Str(Pixel(153, 120));
    label.color.a = 0.0f;
    Render();
    EXPECT_EQ(RedCount(0, 0, kWidth, kHeight), 0) << "a faded label draws no plate";
}

TEST_F(UiRenderTest, IconsAndWorldCanvasesDraw) {
    Canvas& canvas = MakeCanvas();
    auto& diamond = Make<Image>(canvas, {0.5f, 0.5f}, {0, 0}, {60, 60});
    diamond.shape = Shape::Diamond;
    diamond.color = glm::vec4(1, 0, 0, 1);
    Render();
    const int drawn = RedCount(50, 90, 110, 150);
    EXPECT_GT(drawn, 600);
    EXPECT_LT(drawn, 3000);  // an outline, not the whole box

    // A world canvas drawn by the camera: a price tag in front of it.
    World::Get().Reset();
    GameObject& camGo = GameObject::Create("Cam");
    auto& cam = camGo.AddComponent<Camera>();
    cam.backgroundColor = glm::vec4(0, 0, 0, 1);
    camGo.transform().SetPosition(glm::vec3(0, 0, -5));
    GameObject& tagGo = GameObject::Create("PriceTag");
    auto& world = tagGo.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WorldSpace;
    world.worldSize = glm::vec2(100, 50);
    tagGo.transform().SetPosition(glm::vec3(1, 0, 0));
    tagGo.transform().SetLocalScale(glm::vec3(0.01f));  // 100 units = 1 world unit
    GameObject& bg = GameObject::Create("Bg", &tagGo.transform());
    auto& rt = bg.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.sizeDelta = glm::vec2(0);
    bg.AddComponent<Image>().color = glm::vec4(1, 0, 0, 1);
    Render();
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({1, 0, 0}))), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam.WorldToScreenPoint({-1, 0, 0}))), {0, 0, 0}));
}

// The UI drawn again allocates nothing: a screen canvas with images and texts of one and of
// two lines (one with colour tags) and a world canvas, the second time they are drawn.
// Sanitizer builds count nothing.
TEST_F(UiRenderTest, AFrameOfUiDrawnAgainAllocatesNothing) {
    if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
    Canvas& canvas = MakeCanvas();
    Make<Image>(canvas, {0, 0}, {0, 0}, {50, 30}).color = glm::vec4(1, 0, 0, 1);
    Make<Text>(canvas, {0, 1}, {0, 0}, {150, 40}).text = "$1,250";
    auto& rich = Make<Text>(canvas, {1, 1}, {0, 0}, {150, 80});
    rich.richText = true;
    rich.text = "Not enough cash:\n<color=#FF0000>$30</color>, she costs $31";
    GameObject& tagGo = GameObject::Create("PriceTag");
    auto& world = tagGo.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WorldSpace;
    world.worldSize = glm::vec2(100, 50);
    GameObject& label = GameObject::Create("Label", &tagGo.transform());
    label.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
    label.AddComponent<Text>().text = "$26";
    const Camera& camera = *World::Get().FindObjectsOfType<Camera>().front();

    UiRenderer ui;
    std::vector<TransparentDraw> transparent;
    transparent.reserve(4);
    const auto frame = [&] {
        transparent.clear();
        ui.CollectTransparent(camera, transparent);
        for (const TransparentDraw& draw : transparent) draw.draw(surface()->renderer());
        ui.DrawOverlay(surface()->renderer(), kWidth, kHeight);
    };
    frame();
    ASSERT_EQ(transparent.size(), 1u) << "the world canvas is drawn";
    const int64_t before = HeapCounter::allocations();
    frame();
    EXPECT_EQ(HeapCounter::allocations() - before, 0);
}

}  // namespace
}  // namespace hl
