#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TutorialForPart2.h"
#include "game/ui/UIController.h"
#include "tests/support/Contrast.h"
#include "tests/support/DressedModels.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

// Screen shapes the room must read on: 9:16, 3:4 and a tall 19.5:9, drawn small.
const glm::ivec2 kScreens[] = {{270, 480}, {300, 400}, {270, 585}};

// Scene 2 with three dressed models, drawn offscreen on a screen of the case's shape (the room
// frames its camera for the screen it opens on), its tutorial faded in.
class DressingSceneShotTest : public test::SceneShotTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(GetParam().x, GetParam().y);
        test::DressedModels::Hire(3);
        World::Get().LoadScene(scenes::kDressing);
        World::Get().Step(1.0f / 60.0f);
        ASSERT_TRUE(RunUntil([] {
            const TutorialForPart2* t = TutorialForPart2::instance.get();
            return t && t->tutorialTxt->color.a >= 1.0f && t->tapToChoose->color.a >= 1.0f;
        }));
    }
    static bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 10 && !done(); ++i) World::Get().Step(1.0f / 60.0f);
        return done();
    }
    // The frame's pixels with the world as it stands.
    std::vector<glm::ivec4> Frame() {
        Render();
        std::vector<glm::ivec4> out;
        for (int y = 0; y < surface()->height(); ++y)
            for (int x = 0; x < surface()->width(); ++x) out.push_back(Pixel(x, y));
        return out;
    }
    // Where two frames differ: what the one thing shown in only one of them covers.
    static std::vector<bool> Covered(const std::vector<glm::ivec4>& with, const std::vector<glm::ivec4>& without) {
        std::vector<bool> out(with.size());
        for (size_t i = 0; i < with.size(); ++i) out[i] = !test::Near(with[i], glm::ivec3(without[i]), 24);
        return out;
    }
    // The frame with the tutorial's two lines shown or hidden; they are left shown.
    std::vector<glm::ivec4> FrameWithLines(bool on) {
        const TutorialForPart2& tutorial = *TutorialForPart2::instance;
        tutorial.tutorialTxt->gameObject().SetActive(on);
        tutorial.tapToChoose->gameObject().SetActive(on);
        auto frame = Frame();
        tutorial.tutorialTxt->gameObject().SetActive(true);
        tutorial.tapToChoose->gameObject().SetActive(true);
        return frame;
    }
    static void HideModels() {
        for (const Ref<AnotherModel>& m : Part2Controller::instance->listOfAllActiveModels) m->gameObject().SetActive(false);
    }
};

// The tutorial's two lines and the models they talk about never cover each other.
TEST_P(DressingSceneShotTest, TheTutorialLinesKeepOffTheModels) {
    const auto all = FrameWithLines(true), noLines = FrameWithLines(false);
    HideModels();  // last: a model shown again starts her pose anew
    const auto empty = FrameWithLines(false);
    const auto lines = Covered(all, noLines), models = Covered(noLines, empty);
    int shown = 0, overlap = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        shown += lines[i] ? 1 : 0;
        overlap += lines[i] && models[i] ? 1 : 0;
    }
    EXPECT_GT(shown, 200) << "the lines show";
    EXPECT_EQ(overlap, 0);
}

// Nor do they run under the heads-up's counters and sound toggle, or out to the screen's sides.
TEST_P(DressingSceneShotTest, TheTutorialLinesKeepClearOfTheHeadsUpAndTheSides) {
    const auto lines = Covered(FrameWithLines(true), FrameWithLines(false));
    const int width = surface()->width(), margin = width / 50;
    std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
    for (const char* name : {"CashUi", "DiamondUi", controls::kSoundToggle}) {
        const GameObject* object = World::Get().Find(name);
        ASSERT_NE(object, nullptr) << name;
        boxes.push_back(ScreenBox(*object));
    }
    int underHud = 0, atSides = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        const glm::vec2 p(static_cast<float>(i % static_cast<size_t>(width)), static_cast<float>(i / static_cast<size_t>(width)));
        for (const auto& [from, to] : boxes)
            underHud += p.x >= from.x && p.x <= to.x && p.y >= from.y && p.y <= to.y ? 1 : 0;
        atSides += p.x < static_cast<float>(margin) || p.x >= static_cast<float>(width - margin) ? 1 : 0;
    }
    EXPECT_EQ(underHud, 0);
    EXPECT_EQ(atSides, 0);
}

// Each line reads against what lies behind it: its brightest pixel (the letters) against the
// middle one of its text's box (what shows between them), at the contrast body text wants.
TEST_P(DressingSceneShotTest, TheTutorialLinesStandOutFromTheRoom) {
    Render();
    const TutorialForPart2& tutorial = *TutorialForPart2::instance;
    for (const Text* line : {tutorial.tutorialTxt.get(), tutorial.tapToChoose.get()}) {
        const auto [from, to] = ScreenBox(line->gameObject());
        const float pixelsPerUnit = (to.x - from.x) / line->rectTransform()->size().x;
        const glm::vec2 centre = (from + to) * 0.5f, half = line->preferredSize() * pixelsPerUnit * 0.5f;
        std::vector<glm::ivec4> box;
        for (int y = std::max(0, static_cast<int>(centre.y - half.y)); y < std::min(surface()->height(), static_cast<int>(centre.y + half.y)); ++y)
            for (int x = std::max(0, static_cast<int>(centre.x - half.x)); x < std::min(surface()->width(), static_cast<int>(centre.x + half.x)); ++x)
                box.push_back(Pixel(x, y));
        ASSERT_GT(box.size(), 100u) << line->text;
        const auto darker = [](const glm::ivec4& a, const glm::ivec4& b) { return test::RelativeLuminance(a) < test::RelativeLuminance(b); };
        const glm::ivec4 letters = *std::max_element(box.begin(), box.end(), darker);
        std::nth_element(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(box.size() / 2), box.end(), darker);
        const glm::ivec4 behind = box[box.size() / 2];
        EXPECT_GE(test::ContrastRatio(letters, behind), 4.5f)
            << line->text << ": letters " << test::Str(letters) << " on " << test::Str(behind);
    }
}

// The hand shows a garment being dragged: at the start of its glide its fingertip (the highest
// point of the hand, its finger points up) is on the first model's top, at the end on the next
// model's top, whatever the screen's shape frames of the row.
TEST_P(DressingSceneShotTest, TheHandsFingertipRestsOnTheTopItDrags) {
    TutorialForPart2& tutorial = *TutorialForPart2::instance;
    Transform& hand = tutorial.hand->transform();
    const std::vector<Ref<AnotherModel>>& models = Part2Controller::instance->listOfAllActiveModels;
    ASSERT_GE(models.size(), 2u);
    const int width = surface()->width();
    const std::pair<const GameObject*, size_t> poses[] = {{tutorial.firstPos.get(), 0}, {tutorial.secondPos.get(), 1}};
    for (const auto& [pose, model] : poses) {
        SCOPED_TRACE(pose->name);
        GameObject* top = nullptr;
        for (const Ref<Clothes>& piece : models[model]->forClothes.listOfTop)
            if (piece && piece->isActive) top = &piece->gameObject();
        ASSERT_NE(top, nullptr) << "model " << model << " wears no top";
        hand.SetLocalPosition(pose->transform().localPosition());
        hand.SetLocalScale(pose->transform().localScale());
        hand.gameObject().SetActive(false);
        const auto garment = Covers(*top);
        hand.gameObject().SetActive(true);
        const auto shown = Covers(hand.gameObject());
        int tip = -1;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i]) tip = static_cast<int>(i);  // rows go up: the last one found is the highest
        ASSERT_GE(tip, 0) << "the hand shows";
        const int below = tip - 2 * width;  // just under the finger's rounded end
        EXPECT_TRUE(garment[static_cast<size_t>(below)])
            << "fingertip at " << below % width << "," << below / width << " is off model " << model << "'s top";
    }
}

// The mirror behind the middle model reads as a mirror, not a blank blue panel: a frame round its
// glass (read just above the glass's top, in the screen's middle column) and a light reflection
// band across the glass over her head.
TEST_P(DressingSceneShotTest, TheMirrorHasAFrameAndAReflection) {
    World::Get().Find("HUD")->SetActive(false);
    TutorialForPart2::instance->gameObject().SetActive(false);
    Render();
    const int width = surface()->width(), middle = width / 2;
    const auto glass = [](const glm::ivec4& p) { return p.b > p.r + 25 && p.b > 120; };
    int top = -1;
    for (int y = surface()->height() - 1; y >= 0 && top < 0; --y)
        if (glass(Pixel(middle, y))) top = y;
    ASSERT_GE(top, 0) << "no mirror glass in the middle column";
    const glm::ivec4 above = Pixel(middle, top + 2);
    EXPECT_GT(above.r - above.b, 60) << "no frame over the glass: " << test::Str(above);

    const int from = top - surface()->height() / 8;  // the glass's upper part, over the middle model's head
    int left = middle, right = middle;
    const int underTop = top - 2;  // above where any band reaches
    while (left > 0 && glass(Pixel(left - 1, underTop))) --left;
    while (right < width - 1 && glass(Pixel(right + 1, underTop))) ++right;
    ASSERT_GT(right - left, width / 10) << "the glass is too narrow to read";
    std::vector<float> light;
    for (int y = from; y <= top; ++y)
        for (int x = left; x <= right; ++x) light.push_back(test::RelativeLuminance(Pixel(x, y)));
    std::nth_element(light.begin(), light.begin() + static_cast<std::ptrdiff_t>(light.size() / 2), light.end());
    const float plain = light[light.size() / 2];
    const auto band = std::count_if(light.begin(), light.end(), [plain](float l) { return l > plain + 0.15f; });
    EXPECT_GT(band, static_cast<std::ptrdiff_t>(light.size() / 50)) << "no reflection band on the glass";
}

INSTANTIATE_TEST_SUITE_P(Screens, DressingSceneShotTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// A long row, the room's view drawn far back to take it in: the room's back wall and floor
// still fill the screen, with no sky showing above the wall or below the floor.
struct RowCase {
    int models;
    glm::ivec2 screen;
};

class DressingRowShotTest : public test::SceneShotTest, public ::testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(GetParam().screen.x, GetParam().screen.y);
        test::DressedModels::Hire(GetParam().models);
        World::Get().LoadScene(scenes::kDressing);
        for (int i = 0; i < 60 * 4; ++i) World::Get().Step(1.0f / 60.0f);  // the room's view has taken over
    }
};

TEST_P(DressingRowShotTest, TheRoomFillsTheScreenAroundTheRow) {
    World::Get().Find("HUD")->SetActive(false);  // the heads-up's icons are blue too
    Render();
    const int width = surface()->width(), height = surface()->height(), band = height / 10;
    const auto sky = [](const glm::ivec4& p) { return p.b > p.r + 30 && p.b > 200; };
    int top = 0, bottom = 0;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < band; ++y) {
            bottom += sky(Pixel(x, y)) ? 1 : 0;
            top += sky(Pixel(x, height - 1 - y)) ? 1 : 0;
        }
    EXPECT_EQ(top, 0) << "sky above the wall";
    EXPECT_EQ(bottom, 0) << "sky below the floor";
}

INSTANTIATE_TEST_SUITE_P(Rows, DressingRowShotTest,
                         ::testing::Values(RowCase{5, {270, 585}}, RowCase{10, {270, 585}}, RowCase{10, {300, 400}}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return std::to_string(info.param.models) + "models" + std::to_string(info.param.screen.x) +
                                    "x" + std::to_string(info.param.screen.y);
                         });

// The room's two buttons, slid into view, keep off the models in a row of three, whatever the
// screen's shape: a finger meant for a model's shoes finds her shoes.
class DressingButtonsShotTest : public DressingRowShotTest {};

TEST_P(DressingButtonsShotTest, TheButtonsKeepOffTheModels) {
    const UIController& ui = *UIController::instance;
    ui.doneBtn->SetAnchoredPosition({Part2Controller::kDoneButtonX, 0.0f});
    ui.shuffleBtn->SetAnchoredPosition({Part2Controller::kShuffleButtonX, 0.0f});
    World::Get().Step(1.0f / 60.0f);
    std::vector<GameObject*> buttons{&ui.doneBtn->gameObject(), &ui.shuffleBtn->gameObject()};
    // Every model's figure, even what a button would hide; the soft shadows at their feet may go under them.
    std::vector<bool> models;
    for (GameObject* button : buttons) button->SetActive(false);
    for (const Ref<AnotherModel>& model : Part2Controller::instance->listOfAllActiveModels) {
        const auto figure = CoversWithoutShadow(model->gameObject());
        models.resize(figure.size());
        for (size_t i = 0; i < figure.size(); ++i) models[i] = models[i] || figure[i];
    }
    for (GameObject* button : buttons) button->SetActive(true);
    const int width = surface()->width(), height = surface()->height();
    for (GameObject* button : buttons) {
        const Overlap overlap = OverlapOf(Covers(*button), models);
        EXPECT_GT(overlap.shown, 300) << button->name;
        EXPECT_EQ(overlap.onUnder, 0) << button->name << " covers a model";
        const auto [from, to] = ScreenBox(*button);
        EXPECT_TRUE(from.x >= 0.0f && from.y >= 0.0f && to.x <= width && to.y <= height) << button->name << " off the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DressingButtonsShotTest,
                         ::testing::Values(RowCase{3, {270, 480}}, RowCase{3, {300, 400}}, RowCase{3, {270, 585}}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return std::to_string(info.param.models) + "models" + std::to_string(info.param.screen.x) +
                                    "x" + std::to_string(info.param.screen.y);
                         });

}  // namespace
}  // namespace hl::content
