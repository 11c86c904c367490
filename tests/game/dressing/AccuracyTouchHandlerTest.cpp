/*
 * Taps the reward button on screen and follows the press through to the ad network, counting the
 * videos that open. A press that hits a shown button sets isFull on that meter, which turns
 * further presses away until the flag is cleared again, as happens when no video is available. The
 * fixture starts from two models whose meters are below full, so both buttons are on show.
 */
#include "game/dressing/AccuracyTouchHandler.h"

#include <gtest/gtest.h>

#include "content/ServiceObjects.h"
#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdMediation.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LaunchOptions.h"
#include "engine/ui/Image.h"
#include "tests/support/MeterRoom.h"

namespace hl::test {
namespace {

// Two models with meters below full, the room's camera, the touch handler and an ad facade.
class AccuracyTouchHandlerTest : public MeterRoom {
protected:
    void SetUp() override {
        MeterRoom::SetUp();
        GameObject& eye = GameObject::Create("Main Camera");
        eye.tag = "MainCamera";
        eye.AddComponent<Camera>();
        eye.transform().SetPosition({0.65f, 1.7f, -5.0f});
        BuildAdsManager();
        content::AccuracyMeter::BuildTouchHandler();
        a = &AddModel("A");
        b = &AddModel("B");
        for (AnotherModel* m : {a, b}) {
            // A single target that is not worn gives 0 of 1, which keeps the button showing.
            Target(*m, C::Top, {3});
            Meter(*m).SetValue(0.2f);
        }
        opened = AdMediation::Get().network().onRewardedVideoOpened.Subscribe([this] { ++videos; });
        Run(0.3);
    }
    void TearDown() override {
        // The callback captures this fixture, so it is removed before the fixture goes away.
        AdMediation::Get().network().onRewardedVideoOpened.Remove(opened);
        MeterRoom::TearDown();
    }
    static glm::vec2 ButtonOf(const AnotherModel& m) {
        const auto at = ClickTargets::Find(m.gameObject().name + " reward");
        EXPECT_TRUE(at.has_value());
        // The failed check above does not stop the test, so a missing target yields the point -1,
        // -1 instead of a read from an empty optional.
        return at.value_or(glm::vec2(-1.0f));
    }

    AnotherModel* a = nullptr;
    AnotherModel* b = nullptr;
    int videos = 0;
    Event::Token opened = 0;
};

TEST_F(AccuracyTouchHandlerTest, APressOnTheButtonStartsOneVideoForThatMeter) {
    Tap(ButtonOf(*b));
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(Meter(*b).isFull);
    EXPECT_FALSE(Meter(*a).isFull);
}

TEST_F(AccuracyTouchHandlerTest, TwoQuickTapsStartOneVideo) {
    const glm::vec2 at = ButtonOf(*a);
    Tap(at);
    Tap(at);
    EXPECT_EQ(videos, 1);
}

TEST_F(AccuracyTouchHandlerTest, APressBesideTheButtonsOrOnAHiddenOneDoesNothing) {
    Tap(ButtonOf(*a) + glm::vec2(0.0f, 200.0f));
    EXPECT_EQ(videos, 0);
    // The point is looked up while the button is still shown, then tapped once it is hidden.
    const glm::vec2 at = ButtonOf(*b);
    Meter(*b).rewardedImage->gameObject().SetActive(false);
    Tap(at);
    EXPECT_EQ(videos, 0);
    EXPECT_FALSE(Meter(*b).isFull);
}

TEST_F(AccuracyTouchHandlerTest, AfterAVideoThatWasNotAvailableTheButtonWorksAgain) {
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsNone);
    const glm::vec2 at = ButtonOf(*a);
    Tap(at);
    EXPECT_FALSE(Meter(*a).isFull);
    LaunchOptions::SetAdsMode(LaunchOptions::kAdsFill);
    Tap(at);
    // The first tap opened nothing, so the one video counted belongs to the second.
    EXPECT_EQ(videos, 1);
}

}  // namespace
}  // namespace hl::test
