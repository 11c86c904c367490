#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/ServiceCards.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/ReviewManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/GameManager.h"
#include "game/run/FashionDesigner.h"
#include "game/core/Vocabulary.h"
#include "game/ui/UIController.h"
#include "tests/support/Contrast.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

// Scene 1 as the game loads it, drawn offscreen.
class RunSceneShotTest : public test::SceneShotTest {};

// The launch's first frame, drawn while the boot scene hands over, already shows the pink cover
// the run stage then slides away, not an empty black screen that flashes before it.
TEST_F(RunSceneShotTest, TheFirstFrameShowsTheCover) {
    surface()->Resize(270, 480);
    World::Get().LoadScene(scenes::kBoot);
    World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(World::Get().activeScene(), scenes::kBoot);
    Render();
    int pink = 0, all = 0;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 270; x += 8, ++all) pink += test::Near(Pixel(x, y), {245, 128, 184}, 12) ? 1 : 0;
    EXPECT_GT(pink, all * 9 / 10);
}

TEST_F(RunSceneShotTest, TheRunStageShowsItsTrackUnderTheSky) {
    surface()->Resize(270, 480);
    World::Get().LoadScene(scenes::kBoot);
    for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);  // the cover slides away in the first second
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    ASSERT_NE(Camera::main(), nullptr);
    Render();
    // Much of the upper third is sky (the HUD and the prompt take some of it).
    int blue = 0, upper = 0;
    for (int y = 320; y < 480; y += 4)
        for (int x = 0; x < 270; x += 4, ++upper) {
            const glm::ivec4 p = Pixel(x, y);
            blue += (p.b > 200 && p.b > p.r + 40) ? 1 : 0;
        }
    EXPECT_GT(blue, upper / 3);
    // Most of the lower third is the pink catwalk (the runner stands on it).
    int pink = 0, all = 0;
    for (int y = 0; y < 160; y += 4)
        for (int x = 0; x < 270; x += 4, ++all) {
            const glm::ivec4 p = Pixel(x, y);
            pink += (p.r > 200 && p.r > p.g + 10 && p.b > p.g) ? 1 : 0;
        }
    EXPECT_GT(pink, all / 3);
}

// The first run's intro hands over from the view of her face to the one behind her: all the way
// round, the camera keeps her in sight, rather than passing through her marker and looking off
// at the street.
TEST_F(RunSceneShotTest, TheIntroKeepsTheDesignerInViewAsItSwingsBehindHer) {
    surface()->Resize(135, 240);
    World::Get().LoadScene(scenes::kBoot);
    const auto swinging = [] {
        const Camera* camera = Camera::main();
        const CameraBrain* brain = camera ? camera->gameObject().GetComponent<CameraBrain>() : nullptr;
        return brain && brain->isBlending() && FashionDesigner::instance &&
               brain->liveCamera() == FashionDesigner::instance->followCvc->GetComponent<VirtualCamera>();
    };
    for (int i = 0; i < 60 * 10 && !swinging(); ++i) World::Get().Step(1.0f / 60.0f);
    ASSERT_TRUE(swinging());
    GameObject& her = FashionDesigner::instance->gameObject();
    her.transform().Find("Overhead")->gameObject().SetActive(false);  // her figure only
    int frames = 0;
    for (; swinging(); ++frames) {
        const auto figure = Covers(her);
        const int shown = static_cast<int>(std::count(figure.begin(), figure.end(), true));
        EXPECT_GT(shown, 100) << "frame " << frames << " of the swing";
        World::Get().Step(1.0f / 60.0f);
    }
    EXPECT_GT(frames, 10);
}

// The steering hint on a later run, where the prompt shows at once: light letters
// on a dark plate that hides what lies behind, and none of it over the designer.
TEST_F(RunSceneShotTest, TheSteeringHintReadsOnItsPlateClearOfTheDesigner) {
    surface()->Resize(270, 480);
    GameManager::SessionStarted = true;
    World::Get().LoadScene(scenes::kBoot);
    for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    const GameObject* hint = World::Get().Find("Hint");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->activeInHierarchy());
    Render();

    const UiRect r = hint->GetComponent<RectTransform>()->rect();
    const glm::mat4 toScreen = hint->transform().localToWorldMatrix();
    const glm::vec2 lo(toScreen * glm::vec4(r.min, 0.0f, 1.0f));
    const glm::vec2 hi(toScreen * glm::vec4(r.max, 0.0f, 1.0f));
    const auto luma = [](const glm::ivec4& p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; };
    int letters = 0, plate = 0, other = 0;
    float letterLuma = 0.0f, plateLuma = 0.0f;
    // Inset past the rounded ends, so every pixel sampled is on the plate.
    for (int y = static_cast<int>(lo.y) + 2; y < static_cast<int>(hi.y) - 2; ++y)
        for (int x = static_cast<int>(lo.x) + 14; x < static_cast<int>(hi.x) - 14; ++x) {
            const float l = luma(Pixel(x, y));
            if (l > 200.0f) ++letters, letterLuma += l;
            else if (l < 70.0f) ++plate, plateLuma += l;
            else ++other;
        }
    ASSERT_GT(letters, 40) << "no light letters on the hint";
    EXPECT_GT(plate, letters) << "no dark plate behind the letters";
    EXPECT_LT(other, (letters + plate) / 2) << "the background shows through";
    EXPECT_GT(letterLuma / letters - plateLuma / plate, 150.0f);

    // The designer from her feet to the top of her head, on screen.
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 feet = FashionDesigner::instance->transform().position();
    for (float up = 0.0f; up <= 2.0f; up += 0.25f) {
        const glm::vec3 p = camera->WorldToScreenPoint(feet + glm::vec3(0.0f, up, 0.0f));
        ASSERT_GT(p.z, 0.0f);
        const bool inside = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        EXPECT_FALSE(inside) << "the hint covers her at " << up << " m, screen " << p.x << "," << p.y;
    }
}

// A long-time player's counters: six digits of diamonds and five of cash stay on their plates,
// clear of the plates' icons, instead of running over the icon and out past the plate's end.
TEST_F(RunSceneShotTest, LongCountsStayOnTheirPlatesClearOfTheIcons) {
    surface()->Resize(270, 480);
    GameManager::SessionStarted = true;
    GameManager::SetDiamond(123456);
    GameManager::SetStartingMoney(12350);
    World::Get().LoadScene(scenes::kBoot);
    for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(UIController::instance->diamondTxt->text, "123456");
    ASSERT_EQ(UIController::instance->txtMoney->text, "12350");
    const int width = surface()->width();
    const std::pair<const char*, const char*> counters[] = {{"CashUi", "Icon"}, {"DiamondUi", "imgDiamondBar"}};
    for (const auto& [plateName, iconName] : counters) {
        GameObject* plate = World::Get().Find(plateName);
        ASSERT_NE(plate, nullptr);
        ASSERT_NE(plate->transform().Find(iconName), nullptr) << iconName;
        GameObject& icon = plate->transform().Find(iconName)->gameObject();
        const Text* label = plate->GetComponentInChildren<Text>();
        ASSERT_NE(label, nullptr);
        const auto letters = Covers(label->gameObject()), iconPixels = Covers(icon);
        const auto [from, to] = ScreenBox(*plate);
        int shown = 0, onIcon = 0, offPlate = 0;
        for (size_t i = 0; i < letters.size(); ++i) {
            if (!letters[i]) continue;
            ++shown;
            onIcon += iconPixels[i] ? 1 : 0;
            const float x = static_cast<float>(static_cast<int>(i) % width), y = static_cast<float>(static_cast<int>(i) / width);
            offPlate += x < from.x || x > to.x || y < from.y || y > to.y ? 1 : 0;
        }
        EXPECT_GT(shown, 60) << plateName;
        EXPECT_EQ(onIcon, 0) << plateName;
        EXPECT_EQ(offPlate, 0) << plateName;
    }
}

// Scene 1 on a screen of the case's shape, after a failure at a gate whose price is far above
// the cash: the failed panel's reason line is long, and the tall screens are the narrowest.
class RunFailedPanelShotTest : public test::SceneShotTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(GetParam().x, GetParam().y);
        GameManager::SessionStarted = true;
        World::Get().LoadScene(scenes::kBoot);
        for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
        UIController::instance->OpenFailedPanel(true, UIController::NotEnoughCash(1250, 13400));
        const float opened = UIController::kFailedAtGateDelay + UIController::kFailedPanelFadeSeconds + 0.2f;
        for (int i = 0; i < static_cast<int>(opened * 60.0f); ++i) World::Get().Step(1.0f / 60.0f);
    }
};

// The reason reads whole: none of its letters at the screen's sides, where they would be cut.
TEST_P(RunFailedPanelShotTest, TheReasonFitsBetweenTheScreensSides) {
    GameObject& reason = UIController::instance->failedReason->gameObject();
    Render();
    const std::vector<uint8_t> with = pixels();
    reason.SetActive(false);
    Render();
    const int width = surface()->width(), margin = width / 50;
    int letters = 0, atSides = 0;
    for (size_t i = 0; i + 3 < with.size(); i += 4) {
        const glm::ivec4 a(with[i], with[i + 1], with[i + 2], 255), b(pixels()[i], pixels()[i + 1], pixels()[i + 2], 255);
        if (test::Near(a, glm::ivec3(b), 24)) continue;
        ++letters;
        const int x = static_cast<int>(i / 4) % width;
        atSides += x < margin || x >= width - margin ? 1 : 0;
    }
    EXPECT_GT(letters, 150) << "the reason shows";
    EXPECT_EQ(atSides, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, RunFailedPanelShotTest, ::testing::Values(glm::ivec2{270, 480}, glm::ivec2{270, 585}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The second level's run opens with the review card over the prompt, on screens of the case's
// shape. A card that hides half a control reads as broken: each of the run's controls and labels
// is either under the card or shows whole through its light shade.
class RunReviewCardShotTest : public test::SceneShotTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        BuildReviewCard();  // as a window builds it: the card then waits for its tap
        surface()->Resize(GetParam().x, GetParam().y);
        GameManager::SessionStarted = true;  // the prompt and the upgrades show at once
        GameManager::SetLevel(1);
        World::Get().LoadScene(scenes::kBoot);
        for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
    }
    // How many pixels change when `part` is hidden, with the review card shown or hidden.
    int Showing(GameObject& part, GameObject& card, bool cardShown) {
        card.SetActive(cardShown);
        Render();
        const std::vector<uint8_t> with = pixels();
        part.SetActive(false);
        Render();
        part.SetActive(true);
        card.SetActive(true);
        int n = 0;
        for (size_t i = 0; i + 3 < with.size(); i += 4) {
            const glm::ivec4 a(with[i], with[i + 1], with[i + 2], 255), b(pixels()[i], pixels()[i + 1], pixels()[i + 2], 255);
            n += test::Near(a, glm::ivec3(b), 4) ? 0 : 1;
        }
        return n;
    }
};

TEST_P(RunReviewCardShotTest, TheReviewCardCoversTheRunsControlsWholeOrNotAtAll) {
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    ASSERT_TRUE(ReviewManager::cardOpen());
    GameObject* card = World::Get().Find("ReviewCard");
    ASSERT_NE(card, nullptr);
    for (const char* name : {"Hint", "TapPill", "txtLevel", "CashUi", "DiamondUi", controls::kSoundToggle,
                             controls::kUpgradeStartingCoin, controls::kUpgradePassiveIncome}) {
        GameObject* part = World::Get().Find(name);
        ASSERT_NE(part, nullptr) << name;
        ASSERT_TRUE(part->activeInHierarchy()) << name;
        const int whole = Showing(*part, *card, false), shown = Showing(*part, *card, true);
        ASSERT_GT(whole, 20) << name;
        EXPECT_TRUE(shown == 0 || shown * 10 >= whole * 9) << name << ": " << shown << " of " << whole << " pixels show";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RunReviewCardShotTest,
                         ::testing::Values(glm::ivec2{270, 480}, glm::ivec2{300, 400}, glm::ivec2{270, 585}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// A later level's run opens with the prompt and the two upgrade cards, on screens of the case's shape.
class RunPromptScreensShotTest : public test::SceneShotTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(GetParam().x, GetParam().y);
        GameManager::SessionStarted = true;  // the prompt and the upgrades show at once
        GameManager::SetLevel(2);
        World::Get().LoadScene(scenes::kBoot);
        for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);
    }
};

// The designer the cards upgrade stands clear of them, and each is whole on screen and takes the
// tap at its middle.
TEST_P(RunPromptScreensShotTest, TheCardsLeaveTheDesignerInView) {
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    std::vector<GameObject*> cards;
    for (const char* name : {controls::kUpgradeStartingCoin, controls::kUpgradePassiveIncome}) {
        GameObject* card = World::Get().Find(name);
        ASSERT_NE(card, nullptr) << name;
        ASSERT_TRUE(card->activeInHierarchy()) << name;
        cards.push_back(card);
    }
    // All of her figure, even what a card would hide; the soft shadow at her feet may go under them.
    GameObject& her = FashionDesigner::instance->gameObject();
    size_t blobs = 0;
    for (GameObject* card : cards) card->SetActive(false);
    const auto designer = CoversWithoutShadow(her, &blobs);
    for (GameObject* card : cards) card->SetActive(true);
    ASSERT_GT(blobs, 0u);
    const int width = surface()->width(), height = surface()->height(), margin = width / 50;
    for (GameObject* card : cards) {
        const Overlap overlap = OverlapOf(Covers(*card), designer);
        EXPECT_GT(overlap.shown, 200) << card->name;
        EXPECT_EQ(overlap.onUnder, 0) << card->name << " covers the designer";

        const auto [from, to] = ScreenBox(*card);
        EXPECT_GE(from.x, static_cast<float>(margin)) << card->name;
        EXPECT_LE(to.x, static_cast<float>(width - margin)) << card->name;
        EXPECT_GE(from.y, static_cast<float>(margin)) << card->name;
        EXPECT_LE(to.y, static_cast<float>(height)) << card->name;
        EXPECT_EQ(UiEventSystem::ButtonAt((from + to) * 0.5f), card->GetComponent<Button>()) << card->name;
    }
}

// The prompt's hand points at the prompt: its fingertip (the highest point of the hand, its finger
// points up) just under the pill's lower edge, and none of it over the designer or her marker.
TEST_P(RunPromptScreensShotTest, TheHandPointsAtThePromptClearOfTheDesigner) {
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    GameObject* hand = World::Get().Find("Hand");
    GameObject* pill = World::Get().Find("TapPill");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(hand->activeInHierarchy());
    GameObject& her = FashionDesigner::instance->gameObject();  // her marker rides above her, under her object
    hand->SetActive(false);
    const auto designer = CoversWithoutShadow(her);
    hand->SetActive(true);
    const auto shown = Covers(*hand);
    const int width = surface()->width();
    int pixels = 0, onHer = 0, tip = -1;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        ++pixels;
        onHer += designer[i] ? 1 : 0;
        tip = static_cast<int>(i);  // rows go up: the last one found is the highest
    }
    ASSERT_GT(pixels, 40) << "the hand shows";
    EXPECT_EQ(onHer, 0) << "the hand covers the designer or her marker";
    const auto [from, to] = ScreenBox(*pill);
    const glm::vec2 fingertip(static_cast<float>(tip % width), static_cast<float>(tip / width));
    EXPECT_GT(fingertip.x, from.x) << "under the pill";
    EXPECT_LT(fingertip.x, to.x) << "under the pill";
    EXPECT_LE(fingertip.y, from.y + 1.0f) << "below the pill's lower edge";
    EXPECT_GE(fingertip.y, from.y - static_cast<float>(surface()->height()) / 60.0f) << "close under the pill's lower edge";
}

// Each card's lines read on its light face: their darkest pixel (the letters) against the middle
// one of the line's box (the face between them), at the contrast body text wants.
TEST_P(RunPromptScreensShotTest, TheCardsLinesReadOnTheirFaces) {
    ASSERT_EQ(World::Get().activeScene(), scenes::kRun);
    for (int i = 0; i < 60; ++i) World::Get().Step(1.0f / 60.0f);  // the cards have faded in
    Render();
    for (const char* name : {controls::kUpgradeStartingCoin, controls::kUpgradePassiveIncome}) {
        Transform& card = World::Get().Find(name)->transform();
        for (const char* part : {"Title", "txtLevel"}) {
            const Text& line = *card.Find(part)->gameObject().GetComponent<Text>();
            SCOPED_TRACE(std::string(name) + " " + line.text);
            const auto [from, to] = ScreenBox(line.gameObject());
            const float pixelsPerUnit = (to.x - from.x) / line.rectTransform()->size().x;
            const glm::vec2 centre = (from + to) * 0.5f, half = line.preferredSize() * pixelsPerUnit * 0.5f;
            std::vector<glm::ivec4> box;
            for (int y = static_cast<int>(centre.y - half.y); y < static_cast<int>(centre.y + half.y); ++y)
                for (int x = static_cast<int>(centre.x - half.x); x < static_cast<int>(centre.x + half.x); ++x)
                    box.push_back(Pixel(x, y));
            ASSERT_GT(box.size(), 50u);
            const auto darker = [](const glm::ivec4& a, const glm::ivec4& b) {
                return test::RelativeLuminance(a) < test::RelativeLuminance(b);
            };
            const glm::ivec4 letters = *std::min_element(box.begin(), box.end(), darker);
            std::nth_element(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(box.size() / 2), box.end(), darker);
            const glm::ivec4 face = box[box.size() / 2];
            EXPECT_GE(test::ContrastRatio(letters, face), 4.5f) << "letters " << test::Str(letters) << " on " << test::Str(face);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RunPromptScreensShotTest,
                         ::testing::Values(glm::ivec2{270, 480}, glm::ivec2{300, 400}, glm::ivec2{270, 585}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace hl::content
