/*
 * Drives the house ad card and the review card through the world's frame loop, checking both
 * behaviour and looks. The behaviour tests start an ad or a review flow, step whole frames, click
 * the buttons and read the outcome from the network or the review manager. The screenshot tests
 * draw the cards over a pure blue background and classify pixels inside named parts. Order
 * matters: step after showing an ad before looking at its card, and render again before reading
 * colours.
 */
#include "content/ServiceCards.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/HouseAdCard.h"
#include "engine/services/ReviewCard.h"
#include "engine/services/ReviewManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/FreshProcess.h"

namespace hl::content {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Steps the nearest whole number of frames. The 0.5 matters because kStep as a float is slightly
// above 1/60: 3 / kStep comes to about 179.99999, which a plain cast would cut to 179 frames
// instead of 180.
void RunFor(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) World::Get().Step(kStep);
}

class HouseAdCardTest : public test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        AdMediation::Get();  // ticks the network each frame
        network.Start();
        card = BuildHouseAdCard().GetComponent<HouseAdCard>();
        // The lambda holds this fixture's address, so the token is kept for TearDown to drop the
        // subscription before the fixture is destroyed.
        resultToken = network.onRewardedVideoEnded.Subscribe([this](RewardedResult r) { results.push_back(r); });
    }
    void TearDown() override {
        network.onRewardedVideoEnded.Remove(resultToken);
        FreshProcess::TearDown();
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
    World::Get().Step(kStep);
    ASSERT_TRUE(card->shown());
    EXPECT_EQ(card->title()->text, "HEMLINE");
    EXPECT_EQ(card->countdown()->text, "2");
    EXPECT_FALSE(card->closeButton()->IsInteractable());
    card->closeButton()->Click();
    EXPECT_TRUE(network.showing());

    // Three seconds is 180 frames, past the countdown that started at 2, yet the ad is still
    // showing: running out of time only unlocks the close control, it does not press it.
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
    ASSERT_TRUE(card->closeButton()->IsInteractable());
    card->closeButton()->Click();
    // No frame runs between the click and this check, so the result has to be delivered during
    // Click itself.
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Skipped});
}

TEST_F(HouseAdCardTest, RewardedVideoLeftToRunFinishesByItself) {
    ASSERT_TRUE(network.Show(AdFormat::RewardedVideo));
    // 306 frames, a little past the end of the video, whose countdown reads 4 after the first
    // second. Nothing is clicked, so one Finished result and a hidden card must both come from the
    // frames alone.
    RunFor(5.1);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Finished});
    EXPECT_FALSE(card->shown());
}

TEST_F(HouseAdCardTest, PlayNowClosesAnInterstitialOnlyOnceItsCountdownIsOver) {
    ASSERT_TRUE(network.Show(AdFormat::Interstitial));
    World::Get().Step(kStep);
    Button* action = World::Get().Find("AdAction")->GetComponent<Button>();
    action->Click();
    EXPECT_TRUE(network.showing());
    RunFor(HouseAdNetwork::kInterstitialClosableAfter + 0.1);
    ASSERT_TRUE(action->IsInteractable());
    action->Click();
    EXPECT_FALSE(network.showing());
}

TEST_F(HouseAdCardTest, OutlivesSceneLoadsAndGivesTheNetworkBackWhenGone) {
    // An empty scene is enough to replace the current one, and the card has to be found after that
    // load. Reset then removes the card, and the network must go back to closing ads by itself, as
    // no card is left for a player to tap.
    World::Get().RegisterScene(1, [] {});
    World::Get().LoadScene(1);
    World::Get().Step(kStep);
    ASSERT_NE(World::Get().Find("HouseAdCard"), nullptr);
    World::Get().Reset();
    EXPECT_TRUE(network.autoClose());
}

class ReviewCardTest : public test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        BuildReviewCard();
    }
};

// Either the shade (a tap anywhere) or the rate button closes the card; the flow then completes.
TEST_F(ReviewCardTest, ATapOnTheShadeOrOnRateClosesTheCard) {
    // Both passes use the one card built in SetUp, so the second also shows that a closed card can
    // open again.
    for (const char* control : {"ReviewPanel", "ReviewRate"}) {
        ReviewManager manager;
        const auto launch = manager.LaunchReviewFlow(ReviewInfo{});
        World::Get().Step(kStep);
        ASSERT_TRUE(ReviewManager::cardOpen()) << control;
        World::Get().Step(kStep);
        EXPECT_TRUE(ReviewManager::cardOpen()) << control << ": with a card on screen the flow waits for the tap";
        World::Get().Find(control)->GetComponent<Button>()->Click();
        EXPECT_FALSE(ReviewManager::cardOpen()) << control;
        World::Get().Step(kStep);
        EXPECT_TRUE(launch->isDone()) << control;
        EXPECT_EQ(World::Get().Find("ReviewPanel"), nullptr) << control << ": the card is hidden again";
    }
}

// The cards drawn over a plain blue game at the game's portrait shape.
class ServiceCardShotTest : public test::OffscreenTest {
protected:
    static constexpr int kShotWidth = 270;
    static constexpr int kShotHeight = 480;

    void SetUp() override {
        OffscreenTest::SetUp();
        surface()->Resize(kShotWidth, kShotHeight);
        AdMediation::Get();
        HouseAdNetwork::Get().Start();
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.AddComponent<Camera>().backgroundColor = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
    // A part of a card by name, shown or not.
    static const GameObject* Part(const char* name) {
        // Finds the card's root through the world and the part through the root's transform, which
        // also reaches parts that are switched off. A card that was not built is skipped, so tests
        // can build either one.
        for (const char* card : {"HouseAdCard", "ReviewCard"})
            if (const GameObject* root = World::Get().Find(card))
                if (const Transform* part = root->transform().Find(name)) return &part->gameObject();
        return nullptr;
    }
    static bool Shown(const char* name) { return Part(name) != nullptr && Part(name)->activeInHierarchy(); }
    // Pixels of the last frame inside the named object's rectangle that `test` accepts, and all of them.
    std::pair<int, int> Count(const char* name, const std::function<bool(const glm::ivec4&)>& test) const {
        const GameObject* object = Part(name);
        // A missing part yields {0, 0}, so strict checks such as first > second / 3 fail on it
        // rather than pass.
        if (object == nullptr) return {0, 0};
        const UiRect r = object->GetComponent<RectTransform>()->rect();
        const glm::mat4 toScreen = object->transform().localToWorldMatrix();
        const glm::vec2 lo(toScreen * glm::vec4(r.min, 0.0f, 1.0f)), hi(toScreen * glm::vec4(r.max, 0.0f, 1.0f));
        int n = 0, all = 0;
        // Clipped to the surface, with the far edges left out: a part spanning x from -10 to 300
        // is scanned from 0 to 269. The total grows in the inner loop's step, so off-screen area
        // is in neither number.
        for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(kShotHeight, static_cast<int>(hi.y)); ++y)
            for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(kShotWidth, static_cast<int>(hi.x)); ++x, ++all)
                n += test(Pixel(x, y)) ? 1 : 0;
        return {n, all};
    }
    // Brightness of a control's own face: a point inside its left end, clear of its label.
    float Luma(const char* name) const {
        const GameObject* object = Part(name);
        if (object == nullptr) return -1.0f;
        const UiRect r = object->GetComponent<RectTransform>()->rect();
        const glm::vec2 at(object->transform().localToWorldMatrix() *
                           glm::vec4(glm::mix(r.min.x, r.max.x, 0.14f), r.center().y, 0.0f, 1.0f));
        const glm::ivec4 p = Pixel(at);
        // Rec. 709 weights on 0 to 255 channels: white gives 255 and pure blue only about 18.
        return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
    }
};

// These four tests accept bands of colour instead of exact values. The bands do not overlap: White
// needs blue above 225 where Pink stops below 200, and Gold needs green above 180 where Pink stops
// below 150.
bool White(const glm::ivec4& p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool Pink(const glm::ivec4& p) { return p.r > 220 && p.g > 80 && p.g < 150 && p.b > 130 && p.b < 200; }
bool Gold(const glm::ivec4& p) { return p.r > 220 && p.g > 180 && p.b < 110; }
bool GameBlue(const glm::ivec4& p) { return p.b > 200 && p.r < 40 && p.g < 40; }

TEST_F(ServiceCardShotTest, TheAdCardCoversTheGameWithItsArtTitleCountdownAndControls) {
    BuildHouseAdCard();
    World::Get().Step(kStep);
    Render();
    EXPECT_TRUE(GameBlue(Pixel(kShotWidth / 2, kShotHeight / 2))) << "no card between ads";

    ASSERT_TRUE(HouseAdNetwork::Get().Show(AdFormat::Interstitial));
    World::Get().Step(kStep);
    Render();
    const auto [blue, all] = Count("AdPanel", GameBlue);
    EXPECT_EQ(blue, 0) << "the game shows through the card";
    const glm::ivec4 corner = Pixel(4, kShotHeight - 4);
    EXPECT_TRUE(test::Near(corner, {41, 26, 56}, 12)) << test::Str(corner) << ": the game's plum backdrop";
    EXPECT_GT(Count("AdArt", White).first, Count("AdArt", White).second / 3) << "the poster's white card";
    EXPECT_GT(Count("Dress", Pink).first, 200) << "the pink dress on the poster";
    EXPECT_GT(Count("AdTitle", White).first, 150) << "the title's letters";
    EXPECT_GT(Count("AdTimer", [](const glm::ivec4& p) { return p.r > 180 && p.g > 180 && p.b > 180; }).first, 8)
        << "the countdown's digit";
    EXPECT_EQ(Shown("AdReward"), false);

    // The close control and the call to action look dimmed until the interstitial may close.
    const float closeDimmed = Luma("AdClose"), actionDimmed = Luma("AdAction");
    // The dimmed values came from the earlier frame. Luma and Count read the last drawn pixels, so
    // both this run and a new Render are needed before comparing.
    RunFor(HouseAdNetwork::kInterstitialClosableAfter + 0.1);
    Render();
    EXPECT_GT(Luma("AdClose"), closeDimmed + 60.0f);
    EXPECT_GT(Luma("AdAction"), actionDimmed + 30.0f);
    EXPECT_GT(Count("AdAction", Pink).first, Count("AdAction", Pink).second / 4) << "the pink call to action";
    EXPECT_FALSE(Shown("AdTimer")) << "nothing left to count";
}

TEST_F(ServiceCardShotTest, ARewardedVideoShowsItsSkipControlAndProgress) {
    BuildHouseAdCard();
    ASSERT_TRUE(HouseAdNetwork::Get().Show(AdFormat::RewardedVideo));
    RunFor(2.5);
    Render();
    EXPECT_TRUE(Shown("AdSkipText"));
    EXPECT_FALSE(Shown("AdCloseText"));
    EXPECT_FALSE(Shown("AdAction"));
    EXPECT_GT(Luma("AdClose"), 200.0f) << "skipping works at once";
    // About half the video played: the bar's orange reaches the middle, not the end.
    const auto orange = [](const glm::ivec4& p) { return p.r > 220 && p.g > 120 && p.g < 190 && p.b < 90; };
    const auto [filled, trough] = Count("AdProgressTrough", orange);
    // Wide limits around one half: of a trough of 1000 pixels, 251 to 749 may be orange.
    EXPECT_GT(filled, trough / 4);
    EXPECT_LT(filled, trough * 3 / 4);
}

TEST_F(ServiceCardShotTest, TheReviewCardShowsItsQuestionStarsAndButtonAboveTheMiddleOfTheScreen) {
    BuildReviewCard();
    ReviewManager manager;
    const ReviewInfo info;
    manager.LaunchReviewFlow(info);
    World::Get().Step(kStep);
    Render();
    ASSERT_TRUE(Shown("ReviewPanel"));
    EXPECT_GT(Count("ReviewBody", White).first, Count("ReviewBody", White).second / 3) << "the white card";
    EXPECT_GT(Count("ReviewQuestion", [](const glm::ivec4& p) { return p.r < 90 && p.g < 90 && p.b < 110; }).first, 100)
        << "the question's dark letters";
    EXPECT_GT(Count("ReviewStars", Gold).first, 200) << "five gold stars";
    EXPECT_GT(Count("ReviewRate", Pink).first, Count("ReviewRate", Pink).second / 3) << "the rate button";
    // The tap-to-start prompt sits at the middle of the screen: only the light shade lies over it.
    for (int y = kShotHeight * 2 / 5; y < kShotHeight * 3 / 5; y += 6) {
        // The rows run from 192 to 282 in steps of 6. Blue has to stay above 120 of 255 while red
        // and green stay below 30, which lets a shade darken the game but allows no white card or
        // text over it.
        const glm::ivec4 p = Pixel(kShotWidth / 2, y);
        EXPECT_TRUE(p.b > 120 && p.r < 30 && p.g < 30) << "row " << y << " " << test::Str(p);
    }
}

// The ad card over the plain game on screens of the case's shape. Its top bar (the "Ad" badge,
// the countdown and the close control) must look the same whether the poster is there or not:
// a poster reaching up under them would swallow the white digit and the white pill.
class AdCardScreensShotTest : public test::OffscreenTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        surface()->Resize(GetParam().x, GetParam().y);
        AdMediation::Get();
        HouseAdNetwork::Get().Start();
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.AddComponent<Camera>().backgroundColor = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
        BuildHouseAdCard();
    }
    static GameObject& Part(const char* name) {
        return World::Get().Find("HouseAdCard")->transform().Find(name)->gameObject();
    }
    // How many pixels change when `part` is hidden.
    int Showing(GameObject& part) {
        // The world is not stepped between the two draws, so the countdown and progress cannot
        // move and the part's visibility is the only difference.
        Render();
        const std::vector<uint8_t> with = pixels();
        part.SetActive(false);
        Render();
        part.SetActive(true);
        int n = 0;
        for (size_t i = 0; i + 3 < with.size(); i += 4) {
            // Four bytes a pixel, compared on colour with a tolerance of 24. A white digit over a
            // white poster hardly changes when hidden, and so does not count as showing.
            const glm::ivec4 a(with[i], with[i + 1], with[i + 2], 255), b(pixels()[i], pixels()[i + 1], pixels()[i + 2], 255);
            n += test::Near(a, glm::ivec3(b), 24) ? 0 : 1;
        }
        return n;
    }
};

TEST_P(AdCardScreensShotTest, ThePosterStaysClearOfTheTopBar) {
    ASSERT_TRUE(HouseAdNetwork::Get().Show(AdFormat::RewardedVideo));
    RunFor(0.5);
    GameObject& poster = Part("AdArt");
    for (const char* name : {"AdBadge", "AdTimer", "AdClose"}) {
        GameObject& part = Part(name);
        ASSERT_TRUE(part.activeInHierarchy()) << name;
        const int shown = Showing(part);
        poster.SetActive(false);
        const int alone = Showing(part);
        poster.SetActive(true);
        // Without this floor a part that draws nothing would pass the next check as 0 >= 0. That
        // check asks for nine tenths in whole numbers: with 200 pixels alone, at least 180 must
        // show beside the poster.
        ASSERT_GT(alone, 20) << name;
        EXPECT_GE(shown * 10, alone * 9) << name << ": " << shown << " of " << alone << " pixels show";
    }
}

// Three portrait shapes, 9:16, 3:4 and 6:13, so the layout is tried on a squat screen and a tall
// one as well.
INSTANTIATE_TEST_SUITE_P(Screens, AdCardScreensShotTest,
                         ::testing::Values(glm::ivec2{270, 480}, glm::ivec2{300, 400}, glm::ivec2{270, 585}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence 270x480 with a letter between the numbers.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace hl::content
