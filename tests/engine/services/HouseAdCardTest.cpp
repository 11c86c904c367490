/*
 * Checks the on-screen card for house ads together with the network that drives it. The network
 * decides when an ad opens and how it ends; the card follows its state on each World step and
 * passes clicks on the close control back. While a card exists the network leaves closing an
 * interstitial to the player, and it closes ads by itself again once the card is gone. The last
 * test renders the card offscreen and checks its pixels.
 */
#include "engine/services/HouseAdCard.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LaunchOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl {
namespace {

constexpr float kStep = 1.0f / 60.0f;

void RunFor(double seconds) {
    // Rounds to the nearest frame: one second divided by the float step is just under 60 and would
    // truncate to 59.
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) World::Get().Step(kStep);
}

class HouseAdCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        AdMediation::Get();  // ticks the network each frame
        network.Start();
        card = HouseAdCard::Create().GetComponent<HouseAdCard>();
        resultToken = network.onRewardedVideoEnded.Subscribe([this](RewardedResult r) { results.push_back(r); });
    }
    void TearDown() override {
        // The network outlives this fixture, so a handler that captures it must not stay
        // subscribed.
        network.onRewardedVideoEnded.Remove(resultToken);
        World::Get().Reset();
    }

    HouseAdNetwork& network = HouseAdNetwork::Get();
    HouseAdCard* card = nullptr;
    EventOf<RewardedResult>::Token resultToken = 0;
    std::vector<RewardedResult> results;
};

TEST_F(HouseAdCardTest, InterstitialWaitsForTheCloseControlAfterItsCountdown) {
    ASSERT_FALSE(network.autoClose()) << "with a card on screen the player closes the ad";
    World::Get().Step(kStep);
    EXPECT_FALSE(card->shown());

    ASSERT_TRUE(network.Show(AdFormat::Interstitial));
    // The card picks up the open ad during a step, not inside Show.
    World::Get().Step(kStep);
    ASSERT_TRUE(card->shown());
    EXPECT_EQ(card->title()->text, "Advertisement");
    EXPECT_EQ(card->countdown()->text, "2");
    EXPECT_FALSE(card->closeButton()->IsInteractable());
    // A click on a control that is not interactable must have no effect, so the ad is still
    // showing.
    card->closeButton()->Click();
    EXPECT_TRUE(network.showing());

    // Three seconds is well past the countdown of 2, and the ad still waits for the player.
    RunFor(3);
    EXPECT_TRUE(network.showing());
    EXPECT_EQ(card->countdown()->text, "");
    ASSERT_TRUE(card->closeButton()->IsInteractable());
    card->closeButton()->Click();
    EXPECT_FALSE(network.showing());
    World::Get().Step(kStep);
    EXPECT_FALSE(card->shown());
}

TEST_F(HouseAdCardTest, ClosingARewardedVideoEarlySkipsIt) {
    ASSERT_TRUE(network.Show(AdFormat::RewardedVideo));
    RunFor(1);
    EXPECT_EQ(card->countdown()->text, "4");
    // Unlike the interstitial, a rewarded video can be closed while its countdown runs, at the
    // price of a Skipped result. That result arrives within the click, without another step.
    ASSERT_TRUE(card->closeButton()->IsInteractable());
    card->closeButton()->Click();
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Skipped});
}

TEST_F(HouseAdCardTest, RewardedVideoLeftToRunFinishesByItself) {
    ASSERT_TRUE(network.Show(AdFormat::RewardedVideo));
    // Runs 306 frames with no click; the video ends by itself and the card hides.
    RunFor(5.1);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Finished});
    EXPECT_FALSE(card->shown());
}

TEST_F(HouseAdCardTest, OutlivesSceneLoadsAndGivesTheNetworkBackWhenGone) {
    World::Get().RegisterScene(1, [] {});
    World::Get().LoadScene(1);
    // The scene load takes effect in a step, so the card is looked up only after it.
    World::Get().Step(kStep);
    ASSERT_NE(World::Get().Find("HouseAdCard"), nullptr);
    World::Get().Reset();
    EXPECT_TRUE(network.autoClose());
}

class HouseAdCardPixelTest : public test::OffscreenTest {};

TEST_F(HouseAdCardPixelTest, CardCoversTheGameWhileAnAdIsOpen) {
    // Clears the launch options, so an ads mode left by another test, such as kAdsNone, does not
    // decide whether an ad can show.
    LaunchOptions::Reset();
    AdMediation::Get();
    HouseAdNetwork::Get().Start();
    GameObject& cameraObject = GameObject::Create("Main Camera");
    // Pure blue stands for the game: it must fill the centre while no ad is open, and any of it
    // showing through the card is easy to measure.
    cameraObject.AddComponent<Camera>().backgroundColor = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    HouseAdCard::Create();
    World::Get().Step(kStep);
    Render();
    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), {0, 0, 255})) << test::Str(Pixel(kWidth / 2, kHeight / 2));

    ASSERT_TRUE(HouseAdNetwork::Get().Show(AdFormat::Interstitial));
    World::Get().Step(kStep);
    Render();
    const glm::ivec4 corner = Pixel(4, 4);
    EXPECT_LT(corner.b, 80) << test::Str(corner) << ": the panel hides the game";
    // Red and blue within 8 of each other mean a neutral panel; the blue background showing
    // through would lift blue above red.
    EXPECT_NEAR(corner.r, corner.b, 8) << test::Str(corner);
    const GameObject* close = World::Get().Find("AdClose");
    ASSERT_NE(close, nullptr);
    const auto closeAt = UiEventSystem::ScreenCenter(*close);
    ASSERT_TRUE(closeAt.has_value());
    // The control has to be more than 20 levels brighter in red than the panel, so it can be seen
    // even in its dimmed state.
    EXPECT_GT(Pixel(*closeAt).r, corner.r + 20) << test::Str(Pixel(*closeAt)) << ": the close control is drawn, dimmed until closable";
}

}  // namespace
}  // namespace hl
