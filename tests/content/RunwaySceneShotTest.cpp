#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/Vocabulary.h"
#include "game/runway/Juri.h"
#include "game/ui/AnimatedMultiplier.h"
#include "game/runway/RunwayStageController.h"
#include "game/ui/LevelCompleted.h"
#include "game/ui/UIController.h"
#include "tests/support/DressedModels.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

constexpr int kShotWidth = 270;
constexpr int kShotHeight = 480;
constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;

// Steps the scene `n` frames.
void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
}
// Steps the scene until `done` holds or `seconds` pass; false if it never held.
bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond) && !done(); ++i) World::Get().Step(kFrame);
    return done();
}
// The judges sit at the table, their boards standing before them.
bool JuryAtTable() { return Part3Controller::instance->cvc && Part3Controller::instance->cvc->activeSelf(); }
bool BoardsHeldUp() {
    for (const auto& member : Part3Controller::instance->listOfAllJuri)
        if (!member->boardAtHand->activeSelf()) return false;
    return true;
}

// Scene 3 with three dressed models, drawn offscreen.
class RunwaySceneShotTest : public test::SceneShotTest {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(kShotWidth, kShotHeight);
        test::DressedModels::Hire(3, 75.0f);
        World::Get().LoadScene(scenes::kRunway);
        Frames(1);
    }
    // Pixels of the last frame in a box (screen pixels, origin bottom-left) that `test` accepts.
    int CountPixels(glm::ivec2 from, glm::ivec2 to, const std::function<bool(const glm::ivec4&)>& test) const {
        int n = 0;
        for (int y = std::max(from.y, 0); y < std::min(to.y, surface()->height()); ++y)
            for (int x = std::max(from.x, 0); x < std::min(to.x, surface()->width()); ++x) n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of the last frame in a box (screen fractions) that `test` accepts.
    int Count(glm::vec2 from, glm::vec2 to, const std::function<bool(const glm::ivec4&)>& test) const {
        int n = 0;
        for (int y = static_cast<int>(from.y * kShotHeight); y < static_cast<int>(to.y * kShotHeight); ++y)
            for (int x = static_cast<int>(from.x * kShotWidth); x < static_cast<int>(to.x * kShotWidth); ++x)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
};

bool BoardWhite(const glm::ivec4& p) { return p.r > 170 && p.g > 170 && p.b > 170 && std::abs(p.r - p.b) < 30; }
bool ScoreInk(const glm::ivec4& p) { return p.r > 150 && p.g < 90 && p.b > 40 && p.b < 140; }
bool NearWhite(const glm::ivec4& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

TEST_F(RunwaySceneShotTest, TheJuryHoldsUpItsScoreBoards) {
    ASSERT_TRUE(RunUntil(BoardsHeldUp));
    Frames(60);  // the boards are up
    Render();
    const glm::vec2 all{0.0f}, whole{1.0f};
    EXPECT_GT(Count(all, whole, BoardWhite), 300) << "three boards";
    EXPECT_GT(Count(all, whole, ScoreInk), 40) << "their scores";
}

// White as paper, not the grey the hall's light makes of a lit white.
bool PaperWhite(const glm::ivec4& p) { return std::min({p.r, p.g, p.b}) >= 235; }

// The jury's boards are white cards under the hall's dim light: their faces read white, the
// standing ones as the judges wait and the held ones with the scores, and nothing else in the
// hall turns white with them.
TEST_F(RunwaySceneShotTest, TheJurysBoardsReadWhite) {
    ASSERT_TRUE(RunUntil(JuryAtTable));
    Frames(60);                                  // the view has turned to the table
    World::Get().Find("HUD")->SetActive(false);  // its letters are white too
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held up" : "standing");
        if (held) {
            ASSERT_TRUE(RunUntil(BoardsHeldUp));
            Frames(60);
        }
        std::vector<bool> anyBoard;
        for (const auto& member : Part3Controller::instance->listOfAllJuri) {
            SCOPED_TRACE(member->gameObject().name);
            const auto board = Covers(held ? *member->boardAtHand : *member->board);
            Render();
            anyBoard.resize(board.size());
            int shown = 0, white = 0;
            for (size_t i = 0; i < board.size(); ++i) {
                if (!board[i]) continue;
                anyBoard[i] = true;
                ++shown;
                white += PaperWhite(Pixel(static_cast<int>(i) % kShotWidth, static_cast<int>(i) / kShotWidth)) ? 1 : 0;
            }
            if (shown < 100) continue;  // the outer judge's standing board, at the screen's side
            EXPECT_GT(white, shown / 2) << "of " << shown << " board pixels";
        }
        // The judges and the curtains behind the table keep the hall's light (the catwalk below is white).
        int elsewhere = 0;
        for (int y = kShotHeight / 2; y < kShotHeight; ++y)
            for (int x = 0; x < kShotWidth; ++x)
                elsewhere += !anyBoard[static_cast<size_t>(y * kShotWidth + x)] && PaperWhite(Pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(elsewhere, 0);
    }
}

// The hall behind the heads-up is a dark purple: the "Level N" label at the top centre must
// stand out from it, not sink into it in dark ink.
TEST_F(RunwaySceneShotTest, TheLevelLabelReadsOverTheDarkHall) {
    ASSERT_TRUE(RunUntil([] { return UIController::instance->transition->anchoredPosition().x >= UIController::kCoverRight; }));
    Render();
    const glm::vec2 labelFrom{0.36f, 0.93f}, labelTo{0.64f, 0.965f};
    EXPECT_GT(Count(labelFrom, labelTo, NearWhite), 25);
}

// The panel's title and its diamonds stay below the heads-up's corner controls at every screen
// shape: the counters dim under the panel, but the sound toggle stays lit over it, so no white
// letter may show in the rows from the screen's top down to the toggle's lower edge.
TEST_F(RunwaySceneShotTest, TheRewardTitleKeepsClearOfTheHeadsUp) {
    ASSERT_TRUE(RunUntil([] {
        const auto* group = UIController::instance->levelCompleted->gameObject().GetComponent<CanvasGroup>();
        return group->alpha >= 1.0f;
    }));
    const GameObject* toggle = World::Get().Find(controls::kSoundToggle);
    ASSERT_NE(toggle, nullptr);
    const glm::ivec2 screens[] = {{270, 480}, {300, 400}, {270, 585}};
    for (const glm::ivec2 size : screens) {
        surface()->Resize(size.x, size.y);
        Frames(1);
        Render();
        const auto [toggleMin, toggleMax] = ScreenBox(*toggle);
        const int toggleBottom = static_cast<int>(toggleMin.y) - 1;
        const int left = CountPixels({0, toggleBottom}, {static_cast<int>(toggleMin.x) - 1, size.y}, NearWhite);
        const int right = CountPixels({static_cast<int>(toggleMax.x) + 1, toggleBottom}, {size.x, size.y}, NearWhite);
        EXPECT_EQ(left + right, 0) << size.x << "x" << size.y;
    }
}

// Each zone of the dial is 11 degrees wide: its caption must fit in it, with wedge colour
// showing between neighbouring captions rather than one caption's letters running into the next.
TEST_F(RunwaySceneShotTest, TheDialsCaptionsStandApart) {
    ASSERT_TRUE(RunUntil([] {
        const AnimatedMultiplier* dial = UIController::instance->levelCompleted->animatedMultiplier.get();
        return UIController::instance->levelCompleted->gameObject().GetComponent<CanvasGroup>()->alpha >= 1.0f &&
               dial->layout->alpha >= 1.0f;
    }));
    surface()->Resize(540, 960);
    Frames(1);
    Render();
    const AnimatedMultiplier& dial = *UIController::instance->levelCompleted->animatedMultiplier;
    const auto& captions = dial.arrowTexts;
    ASSERT_GE(captions.size(), 2u);
    const glm::vec2 hub(captions[0]->transform().parent()->position());
    const float needle = dial.NeedleAngle();
    for (size_t i = 0; i + 1 < captions.size(); ++i) {
        const auto zones = AnimatedMultiplier::Zones();
        if (std::abs(zones[i].end - needle) < 8.0f) continue;  // the white needle crosses here
        const glm::vec2 a(captions[i]->gameObject().GetComponent<RectTransform>()->worldCenter());
        const glm::vec2 b(captions[i + 1]->gameObject().GetComponent<RectTransform>()->worldCenter());
        const glm::vec2 between = (a + b) * 0.5f;
        const glm::vec2 out = glm::normalize(between - hub), across(-out.y, out.x);
        const float reach = captions[i]->fontSize * 0.4f * captions[i]->transform().lossyScale().x;
        int letters = 0;
        for (float t = -reach; t <= reach; t += 1.0f)
            for (float s = -1.0f; s <= 1.0f; s += 1.0f) letters += NearWhite(Pixel(between + out * t + across * s)) ? 1 : 0;
        EXPECT_EQ(letters, 0) << "between captions " << i << " and " << i + 1;
    }
}

TEST_F(RunwaySceneShotTest, TheRewardPanelShowsTheDialAndNeedle) {
    ASSERT_TRUE(RunUntil([] {
        const auto* group = UIController::instance->levelCompleted->gameObject().GetComponent<CanvasGroup>();
        return group->alpha >= 1.0f;
    }));
    Render();
    // The dial in the middle of the screen: its green ×5 wedges at the top, red ×2 ones at the sides.
    const glm::vec2 dialFrom{0.2f, 0.45f}, dialTo{0.8f, 0.65f};
    EXPECT_GT(Count(dialFrom, dialTo, [](const glm::ivec4& p) { return p.g > 170 && p.r < 130 && p.b < 140; }), 150);
    EXPECT_GT(Count(dialFrom, dialTo, [](const glm::ivec4& p) { return p.r > 200 && p.g < 110 && p.b < 130; }), 100);
    // The white needle crosses the dark hub below the wedges.
    EXPECT_GT(Count({0.35f, 0.35f}, {0.65f, 0.55f}, BoardWhite), 60);
    // The orange claim button below the dial.
    EXPECT_GT(Count({0.2f, 0.2f}, {0.8f, 0.3f}, [](const glm::ivec4& p) { return p.r > 230 && p.g > 120 && p.g < 190 && p.b < 90; }),
              1500);
}

// The dial's total and its diamond sit together inside the dark hub, centred on it, whatever the
// total's length: none of the diamond over the hub's edge, none of it on the letters.
TEST_F(RunwaySceneShotTest, TheTotalsDiamondSitsInsideTheHubBesideTheTotal) {
    ASSERT_TRUE(RunUntil([] {
        const AnimatedMultiplier* dial = UIController::instance->levelCompleted->animatedMultiplier.get();
        return UIController::instance->levelCompleted->gameObject().GetComponent<CanvasGroup>()->alpha >= 1.0f &&
               dial->layout->alpha >= 1.0f;
    }));
    AnimatedMultiplier& dial = *UIController::instance->levelCompleted->animatedMultiplier;
    dial.active = false;  // the total stays as set
    GameObject& total = dial.txtTotal->gameObject();
    GameObject& icon = dial.txtTotal->transform().parent()->Find("Icon")->gameObject();
    // The hub is dark on a dark hall: where it is drawn is read from its circle, not its pixels.
    const auto [hubFrom, hubTo] = ScreenBox(dial.arrow->transform().parent()->Find("Hub")->gameObject());
    const glm::vec2 hubCentre = (hubFrom + hubTo) * 0.5f;
    const float hubRadius = (hubTo.x - hubFrom.x) * 0.5f;
    const int width = surface()->width();
    for (const char* shown : {"8", "105", "1250", "123450"}) {
        SCOPED_TRACE(shown);
        dial.txtTotal->SetText(shown);
        Frames(1);
        const auto diamond = Covers(icon), letters = Covers(total);
        int diamondShown = 0, offHub = 0, onLetters = 0, lettersOffHub = 0;
        float rowLeft = static_cast<float>(width), rowRight = 0.0f;
        for (size_t i = 0; i < diamond.size(); ++i) {
            const glm::vec2 p(static_cast<float>(static_cast<int>(i) % width) + 0.5f, static_cast<float>(static_cast<int>(i) / width) + 0.5f);
            const bool inHub = glm::distance(p, hubCentre) <= hubRadius;
            diamondShown += diamond[i] ? 1 : 0;
            offHub += diamond[i] && !inHub ? 1 : 0;
            onLetters += diamond[i] && letters[i] ? 1 : 0;
            lettersOffHub += letters[i] && !inHub ? 1 : 0;
            if (diamond[i] || letters[i]) rowLeft = std::min(rowLeft, p.x), rowRight = std::max(rowRight, p.x);
        }
        EXPECT_GT(diamondShown, 40);
        EXPECT_EQ(offHub, 0) << "the diamond runs over the hub's edge";
        EXPECT_EQ(onLetters, 0);
        EXPECT_EQ(lettersOffHub, 0);
        EXPECT_NEAR((rowLeft + rowRight) * 0.5f, hubCentre.x, 2.0f) << "the diamond and the total centred on the hub";
    }
}

// Scene 3 with three dressed models on a screen of the case's shape.
class RunwayJuryScreensShotTest : public test::SceneShotTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(GetParam().x, GetParam().y);
        test::DressedModels::Hire(3, 75.0f);
        World::Get().LoadScene(scenes::kRunway);
        Frames(1);
    }
};

// The jury's scores: the outer judges' boards must show whole, none of their white at the
// screen's sides, where a taller screen would cut them off.
TEST_P(RunwayJuryScreensShotTest, TheOuterJudgesBoardsShowWhole) {
    ASSERT_TRUE(RunUntil(BoardsHeldUp));
    Frames(60);
    Render();
    // The boards are held up above the table, in the upper part of the screen; the white
    // catwalk leading up to the table may show across the bottom.
    const int width = surface()->width(), height = surface()->height(), side = width / 40;
    int boards = 0, atSides = 0;
    for (int y = height * 2 / 5; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!BoardWhite(Pixel(x, y))) continue;
            ++boards;
            atSides += x < side || x >= width - side ? 1 : 0;
        }
    EXPECT_GT(boards, 300) << "three boards";
    EXPECT_EQ(atSides, 0);
}

// How much of the outline of what `covered` marks is dark: the share of its edge pixels (those
// with a 4-neighbour outside it) whose luma is under 100.
float DarkRimShare(const std::vector<bool>& covered, int width, const std::function<glm::ivec4(int, int)>& pixel) {
    const int height = static_cast<int>(covered.size()) / width;
    int rim = 0, dark = 0;
    const auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && covered[static_cast<size_t>(y * width + x)]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!at(x, y) || (at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))) continue;
            ++rim;
            const glm::ivec4 p = pixel(x, y);
            dark += 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b < 100.0f ? 1 : 0;
        }
    return rim > 0 ? static_cast<float>(dark) / static_cast<float>(rim) : 0.0f;
}

// The jury's boards read as score boards, not blank cards: each framed in dark, and the ones
// standing on the table, before the scores, with the show's diamond on their face.
TEST_P(RunwayJuryScreensShotTest, TheJurysBoardsAreFramedAndMarked) {
    ASSERT_TRUE(RunUntil(JuryAtTable));
    Frames(60);  // the view has turned to the table
    const int width = surface()->width();
    const auto pixel = [this](int x, int y) { return Pixel(x, y); };
    constexpr int kWholeBoard = 300;  // pixels a standing board shows whole at these sizes
    int whole = 0;
    for (const auto& member : Part3Controller::instance->listOfAllJuri) {
        SCOPED_TRACE(member->gameObject().name);
        ASSERT_TRUE(member->board->activeSelf());
        const auto board = Covers(*member->board);
        Render();
        int shown = 0, diamond = 0;
        for (size_t i = 0; i < board.size(); ++i) {
            if (!board[i]) continue;
            ++shown;
            const glm::ivec4 p = Pixel(static_cast<int>(i) % width, static_cast<int>(i) / width);
            diamond += p.b > p.r + 60 && p.b > 150 ? 1 : 0;
        }
        if (shown < kWholeBoard) continue;  // the outer judge's, at the screen's side on narrow screens
        ++whole;
        EXPECT_GT(diamond, 4) << "no diamond on the standing board";
        EXPECT_GT(DarkRimShare(board, width, pixel), 0.5f) << "the standing board has no frame";
    }
    EXPECT_GE(whole, 2) << "the standing boards show";
    ASSERT_TRUE(RunUntil(BoardsHeldUp));
    Frames(60);
    for (const auto& member : Part3Controller::instance->listOfAllJuri) {
        SCOPED_TRACE(member->gameObject().name);
        const auto held = Covers(*member->boardAtHand);
        Render();
        EXPECT_GT(DarkRimShare(held, width, pixel), 0.5f) << "the held board has no frame";
    }
}

// The audience's view of the models walking: the hall's curtains rise above the top of the
// screen, with no sky showing over them.
TEST_P(RunwayJuryScreensShotTest, TheCurtainsFillTheTopOfTheShowView) {
    Frames(90);
    World::Get().Find("HUD")->SetActive(false);  // the heads-up's icons are blue too
    Render();
    const int width = surface()->width(), height = surface()->height();
    int sky = 0;
    for (int y = height - height / 10; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::ivec4 p = Pixel(x, y);
            sky += p.b > p.r + 30 && p.b > 200 ? 1 : 0;
        }
    EXPECT_EQ(sky, 0);
}

// The reward panel's buttons stand clear of the dial and of each other, whole on the screen:
// none of the claim button's orange over the dial's dark hub, and a tap anywhere on either
// button is that button's.
TEST_P(RunwayJuryScreensShotTest, TheRewardButtonsStandClearOfTheDial) {
    LevelCompleted& panel = *UIController::instance->levelCompleted;
    const auto open = [&panel] {
        return panel.gameObject().GetComponent<CanvasGroup>()->alpha >= 1.0f && panel.animatedMultiplier->layout->alpha >= 1.0f;
    };
    ASSERT_TRUE(RunUntil(open, 40.0f));
    panel.collectButton->transform().SetLocalScale(glm::vec3(1.0f));  // as it shows once its wait is over
    panel.animatedMultiplier->active = false;  // the needle holds still between the two renders
    GameObject& claim = *World::Get().Find(controls::kClaimButton);
    GameObject& collect = *panel.collectButton;
    // The hub is dark on a dark hall: where it is drawn is read from its circle, not its pixels.
    const auto [hubFrom, hubTo] = ScreenBox(panel.animatedMultiplier->arrow->transform().parent()->Find("Hub")->gameObject());
    const glm::vec2 hubCentre = (hubFrom + hubTo) * 0.5f;
    const float clearRadius = (hubTo.x - hubFrom.x) * 0.5f + 2.0f;  // two pixels of hub between
    const int width = surface()->width(), height = surface()->height();
    const auto claimShown = Covers(claim), collectShown = Covers(collect);
    int claimPixels = 0, collectPixels = 0, onHub = 0, onEachOther = 0, tapsElsewhere = 0;
    constexpr int kTapStride = 3;  // every third pixel each way is tapped: a walk of the whole UI each
    for (size_t i = 0; i < claimShown.size(); ++i) {
        if (!claimShown[i] && !collectShown[i]) continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const bool tap = x % kTapStride == 0 && y % kTapStride == 0;
        const Button* tapped = tap ? UiEventSystem::ButtonAt(p) : nullptr;
        if (claimShown[i]) {
            ++claimPixels;
            onHub += glm::distance(p, hubCentre) < clearRadius ? 1 : 0;
            tapsElsewhere += tap && tapped != claim.GetComponent<Button>() ? 1 : 0;
        }
        if (collectShown[i]) {
            ++collectPixels;
            tapsElsewhere += tap && tapped != collect.GetComponent<Button>() ? 1 : 0;
        }
        onEachOther += claimShown[i] && collectShown[i] ? 1 : 0;
    }
    EXPECT_GT(claimPixels, 1000);
    EXPECT_GT(collectPixels, 300);
    EXPECT_EQ(onHub, 0) << "the claim button runs over the dial's hub";
    EXPECT_EQ(onEachOther, 0);
    EXPECT_EQ(tapsElsewhere, 0);
    for (GameObject* button : {&claim, &collect}) {
        const auto [from, to] = ScreenBox(*button);
        EXPECT_TRUE(from.x >= 0.0f && from.y >= 0.0f && to.x <= width && to.y <= height) << button->name << " off the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RunwayJuryScreensShotTest,
                         ::testing::Values(glm::ivec2{270, 480}, glm::ivec2{300, 400}, glm::ivec2{270, 585}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace hl::content
