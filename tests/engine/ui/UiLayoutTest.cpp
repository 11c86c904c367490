/*
 * Checks how UI rectangles are placed in pixels and how taps reach buttons through them. A canvas
 * turns units into pixels by its scale factor, rectangles are placed from their parent's
 * rectangle, and the event system picks the topmost graphic at a point. Most expected values are
 * written as unit sums times 0.5, the scale on the default test screen. Taps are fed to the input
 * first and take effect when the world steps.
 */
#include <gtest/gtest.h>

#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/UiRects.h"

namespace hl {
namespace {

using test::AnchoredRect;

class UiLayoutTest : public test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Half of the 1080x1920 reference on both axes, so the scale is 0.5 whatever the match
        // value is.
        Screen::SetSize(540, 960);
    }

    Canvas& MakeCanvas() {
        GameObject& go = GameObject::Create("Canvas");
        return go.AddComponent<Canvas>();
    }
    // Input must be fed before this call, because the step reads it and EndFrame then closes the
    // input frame.
    void Frame() {
        World::Get().Step(1.0f / 60.0f);
        Input::EndFrame();
    }
    // Press and release go in separate frames, so the button sees one after the other as with a
    // real finger.
    void Tap(glm::vec2 at) {
        Input::FeedDown(at);
        Frame();
        Input::FeedUp();
        Frame();
    }
};

TEST_F(UiLayoutTest, CanvasScalesFromTheReferenceResolution) {
    // Match 0 follows the width, 1 the height, and values between blend the two ratios
    // geometrically. At 1080x960 the ratios are 1 and 0.5, so match 0.5 gives the square root of 1
    // * 0.5, about 0.7071, not the average 0.75.
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f},  {540, 960, 0.5f, 0.5f},   {540, 960, 0.0f, 0.5f},
        {1080, 960, 0.0f, 1.0f},   {1080, 960, 1.0f, 0.5f},  {1080, 960, 0.5f, 0.70710678f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        // Clears the previous case's canvas, so each case measures only its own.
        World::Get().Reset();
        Screen::SetSize(c.w, c.h);
        Canvas& canvas = MakeCanvas();
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        // The size is in units, so size times scale must give the screen back. At 1080x960 with
        // match 1 the canvas is 2160x1920 units at scale 0.5.
        EXPECT_NEAR(canvas.size().x * c.scale, static_cast<float>(c.w), 1e-3f);
        EXPECT_NEAR(canvas.size().y * c.scale, static_cast<float>(c.h), 1e-3f);
    }
}

TEST_F(UiLayoutTest, AnchoredPositionsLandOnTheScreen) {
    Canvas& canvas = MakeCanvas();  // 540x960: 0.5 pixels per unit, canvas 1080x1920 units
    Transform& root = canvas.transform();
    RectTransform& topRight = AnchoredRect("TopRight", root, {1, 1}, {1, 1}, {-40, -60}, {200, 100});
    RectTransform& centre = AnchoredRect("Centre", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform& bottomLeft = AnchoredRect("BottomLeft", root, {0, 0}, {0, 0}, {10, 20}, {50, 50});
    canvas.Layout();
    // The pivot is the top-right corner, so the right edge lies at 1080 - 40 = 1040 units and the
    // centre half a width further left, at 940 units or 470 pixels.
    EXPECT_NEAR(topRight.worldCenter().x, (1080 - 40 - 100) * 0.5f, 1e-3f);
    EXPECT_NEAR(topRight.worldCenter().y, (1920 - 60 - 50) * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.worldCenter().x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.worldCenter().y, 480.0f, 1e-3f);
    EXPECT_NEAR(bottomLeft.transform().position().x, 5.0f, 1e-3f);  // the pivot, in pixels
    EXPECT_NEAR(bottomLeft.transform().position().y, 10.0f, 1e-3f);

    // A child of an element is laid out in that element's rectangle.
    RectTransform& child = AnchoredRect("Child", topRight.transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // The parent's lower-left corner is at 1040 - 200 = 840 units across and 1860 - 100 = 1760 up,
    // which gives pixels 420 and 880.
    EXPECT_NEAR(child.transform().position().x, (1080 - 40 - 200) * 0.5f, 1e-3f);
    EXPECT_NEAR(child.transform().position().y, (1920 - 60 - 100) * 0.5f, 1e-3f);

    // Resizing the screen keeps anchored positions and moves the pixels.
    Screen::SetSize(1080, 1920);
    canvas.Layout();
    EXPECT_EQ(topRight.anchoredPosition(), glm::vec2(-40, -60));
    // The scale is now 1, so the same 940 units are 940 pixels.
    EXPECT_NEAR(topRight.worldCenter().x, 1080 - 40 - 100, 1e-3f);
}

TEST_F(UiLayoutTest, StretchedAnchorsFollowTheParent) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = GameObject::Create("Cover", &canvas.transform());
    auto& cover = go.AddComponent<RectTransform>();
    cover.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors sizeDelta is added to the parent's size: zero fills the parent, and
    // -100 below leaves 1080 - 100 = 980 units.
    cover.sizeDelta = {0, 0};
    cover.SetAnchoredPosition({-2500, 0});
    EXPECT_EQ(cover.size(), glm::vec2(1080, 1920));
    // The offset still applies when stretched: 2500 units to the left are 1250 pixels, which puts
    // the centre at -980, off the screen.
    EXPECT_NEAR(cover.worldCenter().x, 270.0f - 2500 * 0.5f, 1e-3f);
    cover.sizeDelta = {-100, 0};
    EXPECT_EQ(cover.size(), glm::vec2(980, 1920));
}

TEST_F(UiLayoutTest, MovingTheTransformBecomesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& coin = AnchoredRect("Coin", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    canvas.Layout();
    coin.transform().SetPosition(coin.transform().position() + glm::vec3(50, -25, 0));  // pixels: 0.5 per unit
    // 50 pixels at 0.5 pixels per unit are 100 units, and -25 pixels are -50 units.
    EXPECT_NEAR(coin.anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(coin.anchoredPosition().y, -50.0f, 1e-3f);
    canvas.Layout();  // a layout pass keeps the moved place
    EXPECT_NEAR(coin.transform().position().x, 320.0f, 1e-3f);

    // Reparenting keeps the world place.
    RectTransform& panel = AnchoredRect("Panel", canvas.transform(), {0, 0}, {0, 0}, {100, 100}, {200, 200});
    // Taken before the reparenting, as the reference for the place that must not change. The
    // panel's centre is at (200, 200) units and the coin at (640, 910), so its anchored position
    // has to be worked out anew for it to stay.
    const glm::vec3 before = coin.transform().position();
    coin.transform().SetParent(&panel.transform());
    canvas.Layout();
    EXPECT_NEAR(coin.transform().position().x, before.x, 1e-3f);
    EXPECT_NEAR(coin.transform().position().y, before.y, 1e-3f);
}

TEST_F(UiLayoutTest, ButtonsClickOnPressAndReleaseOverThem) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = AnchoredRect("doneBtn", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rt.gameObject().AddComponent<Image>();
    auto& button = rt.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    Frame();

    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    Tap({270 + 51, 480});  // 100 units wide = 50 pixels each side
    EXPECT_EQ(clicks, 1);
    // Just inside both edges: the button reaches 50 pixels sideways and 25 up from its centre.
    Tap({270 + 49, 480 + 24});
    EXPECT_EQ(clicks, 2);

    // Pressed over it, released elsewhere: no click. Held: pressed feedback.
    Input::FeedDown({270, 480});
    Frame();
    EXPECT_TRUE(button.pressed());
    // The finger leaves before the release, so the release lands at (10, 10), outside the button.
    Input::FeedMove({10, 10});
    Input::FeedUp();
    Frame();
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 2);

    // A control that is not interactable ignores the tap, and below so does one whose object is
    // inactive.
    button.interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
    button.interactable = true;
    rt.gameObject().SetActive(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiLayoutTest, TopmostGraphicTakesTheClick) {
    Canvas& canvas = MakeCanvas();
    RectTransform& b = AnchoredRect("Btn", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b.gameObject().AddComponent<Image>();
    auto& button = b.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // A label on the button doesn't take clicks; a panel drawn over it does.
    RectTransform& label = AnchoredRect("Label", b.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    label.gameObject().AddComponent<Text>().text = "DONE";
    EXPECT_EQ(UiEventSystem::ButtonAt({270, 480}), &button);

    // Added after the button under the same parent, so it is drawn over it, and it covers the
    // whole canvas.
    RectTransform& panel = AnchoredRect("Panel", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    panel.gameObject().AddComponent<Image>();
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    // A graphic without a button still stops the search, so the button beneath is not returned.
    EXPECT_EQ(UiEventSystem::ButtonAt({270, 480}), nullptr);
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    group.blocksRaycasts = false;
    EXPECT_EQ(UiEventSystem::ButtonAt({270, 480}), &button);
    // Blocking is switched back on, so in the tap below only the zero alpha can let the click
    // through.
    group.blocksRaycasts = true;
    group.alpha = 0.0f;  // faded out: invisible and lets clicks through
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayoutTest, FadeGroupsMultiplyAndGateInteraction) {
    Canvas& canvas = MakeCanvas();
    RectTransform& outer = AnchoredRect("Outer", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform& inner = AnchoredRect("Inner", outer.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& outerGroup = outer.gameObject().AddComponent<CanvasGroup>();
    auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    auto& image = inner.gameObject().AddComponent<Image>();
    auto& button = inner.gameObject().AddComponent<Button>();
    image.color.a = 0.8f;
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(image.effectiveAlpha(), 0.2f, 1e-6f);
    const auto items = UiEventSystem::Collect(canvas);
    // Only the image yields a draw item; the outer element has a group but no graphic.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].tint.a, 0.2f, 1e-6f);

    EXPECT_TRUE(button.IsInteractable());
    // The inner group stays interactable, so one blocked group further up is enough to disable the
    // button.
    outerGroup.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // Click checks the groups itself, so calling it directly cannot get past a disabled one.
    button.Click();
    EXPECT_EQ(clicks, 0);
    outerGroup.interactable = true;
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayoutTest, ControlsAreFoundByNameForScriptedClicks) {
    Canvas& canvas = MakeCanvas();
    AnchoredRect("retryBtn", canvas.transform(), {0, 1}, {0, 1}, {100, -100}, {200, 100});
    GameObject* go = World::Get().Find("retryBtn");
    ASSERT_NE(go, nullptr);
    const auto centre = UiEventSystem::ScreenCenter(*go);
    ASSERT_TRUE(centre.has_value());
    // Anchored by its top-left corner, the button spans 100 to 300 units across, so its centre is
    // at 200 units or 100 pixels. Its top edge is 100 units below the canvas top, which puts the
    // centre at 1770 units or 885 pixels.
    EXPECT_NEAR(centre->x, (100 + 100) * 0.5f, 1e-3f);
    EXPECT_NEAR(centre->y, (1920 - 100 - 50) * 0.5f, 1e-3f);
    GameObject& plain = GameObject::Create("NotUi");
    // An object with no UI rectangle gives an empty result rather than a made-up point.
    EXPECT_FALSE(UiEventSystem::ScreenCenter(plain).has_value());
}

TEST_F(UiLayoutTest, ImageFillAndTextSize) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = AnchoredRect("Meter", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20});
    auto& image = rt.gameObject().AddComponent<Image>();
    // The setter clamps to the range 0 to 1: 1.7 becomes 1 and -0.2 becomes 0.
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount, 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount, 0.0f);

    auto& text = AnchoredRect("Label", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20})
                     .gameObject().AddComponent<Text>();
    text.fontSize = 48;
    text.text = "%75";
    const glm::vec2 one = text.preferredSize();
    text.text = "%75\n%75";
    const glm::vec2 two = text.preferredSize();
    EXPECT_GT(one.x, 48.0f);
    // Height grows by a full line each time, with no extra gap between lines.
    EXPECT_NEAR(two.y, one.y * 2.0f, 1e-3f);
    text.text = "<color=#FF0000>%75</color>";
    EXPECT_NEAR(text.preferredSize().x, one.x, 1e-3f);  // tags take no room
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

// Goes the whole way of a scripted click: name to screen point, point to tap, tap to listener.
TEST_F(UiLayoutTest, ScriptedClicksFindButtonsByName) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = AnchoredRect("btnClaim", canvas.transform(), {0.5f, 0}, {0.5f, 0}, {0, 200}, {300, 120});
    rt.gameObject().AddComponent<Image>();
    int clicks = 0;
    rt.gameObject().AddComponent<Button>().AddListener([&] { ++clicks; });
    const auto at = ClickTargets::Find("btnClaim");
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 270.0f, 1e-3f);
    // The pivot is the bottom edge at 200 units, so the centre is half of 120 higher, at 260 units
    // or 130 pixels.
    EXPECT_NEAR(at->y, (200 + 60) * 0.5f, 1e-3f);
    Frame();
    Tap(*at);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace hl
