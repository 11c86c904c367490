/*
 * Plays a finger frame by frame against a canvas holding one button, and reads the result back
 * from the shared Input state and the button's click count. Each acted frame runs in a fixed
 * order: the finger begins its frame, the test asks for a tap, drag or swipe, the world steps, and
 * Input closes the frame. Gestures span frames, so the tests check what is held after one frame
 * and what the next one releases.
 */
#include <gtest/gtest.h>

#include "app/autoplay/BotFinger.h"
#include "content/UiParts.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/FreshProcess.h"

namespace hl::app {
namespace {

using content::UiParts;

constexpr float kDt = 1.0f / 60.0f;
const glm::vec4 kWhite{1.0f};

class BotFingerTest : public test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        canvas = &GameObject::Create("HUD");
        canvas->AddComponent<Canvas>();
        GameObject& start = UiParts::Node("Start", canvas->transform(), {0.5f, 0.5f}, {400.0f, 150.0f});
        UiParts::AddImage(start, Shape::RoundedRect, kWhite);
        start.AddComponent<Button>().AddListener([this] { ++clicks; });
        button = &start;
    }
    // The world steps first so that the button sees this frame's pointer; Input's frame is closed
    // only afterwards.
    void Frame() {
        World::Get().Step(kDt);
        Input::EndFrame();
    }
    // One frame of the finger's work, then the frame itself.
    template <class Act> void FrameWith(Act act) {
        finger.BeginFrame();
        act();
        Frame();
    }

    BotFinger finger;
    GameObject* canvas = nullptr;
    // Set again by every SetUp, so a lambda that goes through this member acts on the newest
    // button.
    GameObject* button = nullptr;
    int clicks = 0;
};

TEST_F(BotFingerTest, ATapPressesAtTheControlAndReleasesOnTheNextFrame) {
    FrameWith([&] { EXPECT_TRUE(finger.Tap("Start")); });
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::GetPointer()) << "still held until the next frame";
    EXPECT_FALSE(finger.idle());
    FrameWith([&] { EXPECT_FALSE(finger.Tap("Start")) << "no press in the frame of the release"; });
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(finger.idle());
    FrameWith([&] { EXPECT_TRUE(finger.Tap("Start")); });
    // With an empty act, BeginFrame is the only finger call here, so the release that makes the
    // second click comes from it.
    FrameWith([] {});
    EXPECT_EQ(clicks, 2);
}

TEST_F(BotFingerTest, AControlThatCannotBeReachedIsNotPressed) {
    struct Case {
        const char* name;
        std::function<void()> hide;
    };
    const Case cases[] = {
        {"hidden", [&] { button->SetActive(false); }},
        {"faded out", [&] { button->AddComponent<CanvasGroup>().alpha = 0.0f; }},
        {"not interactable", [&] { button->GetComponent<Button>()->interactable = false; }},
        {"covered", [&] { UiParts::AddImage(UiParts::Stretched("Cover", canvas->transform()), Shape::Rect, kWhite); }},
        {"slid off screen", [&] { button->transform().SetLocalPosition({2000.0f, 0.0f, 0.0f}); }},
    };
    for (const Case& c : cases) {
        // Each case needs a new canvas and button, since the case before left its own hidden,
        // covered or moved.
        SetUp();
        Frame();
        // Proves the button reachable first, so that the refusal after hide() can only come from
        // what hide() changed.
        ASSERT_TRUE(BotFinger::CanPress("Start")) << c.name;
        c.hide();
        EXPECT_FALSE(BotFinger::CanPress("Start")) << c.name;
        FrameWith([&] { EXPECT_FALSE(finger.Tap("Start")) << c.name; });
        EXPECT_FALSE(Input::GetPointer()) << c.name;
    }
    EXPECT_FALSE(BotFinger::CanPress("Nothing"));
}

TEST_F(BotFingerTest, ADragThatWouldLeaveTheScreenLiftsAndPressesAgainAtTheMiddle) {
    FrameWith([&] { finger.Drag(30.0f); });
    EXPECT_TRUE(Input::GetPointer());
    const glm::vec2 anchor = Input::pointerPosition();
    EXPECT_EQ(anchor.x, Screen::width() * 0.5f) << "the first call only presses";

    FrameWith([&] { finger.Drag(30.0f); });
    EXPECT_EQ(Input::pointerPosition(), anchor + glm::vec2(30.0f, 0.0f));

    int frames = 0;
    // Each pass moves 30 to the right from the middle; on a screen 1080 wide, for example, the
    // edge is 540 away, or 18 moves. The bound of 100 ends the loop if the finger never lifts.
    while (Input::GetPointer() && frames < 100) {
        FrameWith([&] { finger.Drag(30.0f); });
        ++frames;
        EXPECT_LE(Input::pointerPosition().x, static_cast<float>(Screen::width()));
    }
    ASSERT_LT(frames, 100) << "it lifts before the edge";
    EXPECT_FALSE(finger.dragging());
    FrameWith([&] { finger.Drag(30.0f); });
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), anchor);
}

TEST_F(BotFingerTest, ASwipePressesSlidesToItsEndAndLiftsOnce) {
    const glm::vec2 from(100.0f, 200.0f), to(700.0f, 1400.0f);
    FrameWith([&] { EXPECT_TRUE(finger.Swipe(from, to)); });
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), from);
    float lastY = from.y;
    int frames = 0;
    while (Input::GetPointer() && frames < 100) {
        FrameWith([&] {
            EXPECT_FALSE(finger.Tap("Start")) << "busy while it swipes";
            finger.Drag(30.0f);  // ignored: the swipe keeps its line
        });
        ++frames;
        // The height must grow strictly only while the pointer is held; on the frame of the lift
        // it may stay where it was.
        if (Input::GetPointer()) {
            EXPECT_GT(Input::pointerPosition().y, lastY) << "frame " << frames;
            lastY = Input::pointerPosition().y;
        }
    }
    ASSERT_LT(frames, 100) << "it lifts";
    EXPECT_EQ(Input::pointerPosition(), to) << "lifted where it ended";
    EXPECT_TRUE(finger.idle());
    FrameWith([&] { EXPECT_TRUE(finger.Swipe(to, from)) << "free again on the next frame"; });
}

}  // namespace
}  // namespace hl::app
