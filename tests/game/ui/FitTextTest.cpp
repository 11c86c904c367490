#include "game/ui/FitText.h"

#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/FreshProcess.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kBuiltSize = 52.0f;

// A 100-unit-wide label on a screen canvas, kept within its width.
class FitTextTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        hl::GameObject& root = hl::GameObject::Create("HUD");
        root.AddComponent<hl::Canvas>();
        hl::GameObject& object = hl::GameObject::Create("Count", &root.transform());
        object.AddComponent<hl::RectTransform>().sizeDelta = {100.0f, 80.0f};
        label = &object.AddComponent<hl::Text>();
        label->text = "0";
        label->fontSize = kBuiltSize;
        object.AddComponent<FitText>();
        hl::World::Get().Step(kStep);
    }
    float Show(const char* text) {
        label->text = text;
        hl::World::Get().Step(kStep);
        return label->fontSize;
    }
    hl::Text* label = nullptr;
};

// A count that outgrows the label shrinks to its width, and one that fits again is drawn at the
// label's own size, however often the count changes length.
TEST_F(FitTextTest, ALongCountShrinksToTheWidthAndAShortOneComesBackToItsSize) {
    EXPECT_FLOAT_EQ(Show("12"), kBuiltSize);
    const float shrunk = Show("1234567");
    EXPECT_LT(shrunk, kBuiltSize);
    EXPECT_NEAR(label->preferredSize().x, 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(Show("7654321"), shrunk) << "the same length keeps the fit";
    EXPECT_FLOAT_EQ(Show("99"), kBuiltSize);
    EXPECT_FLOAT_EQ(Show("1234567"), shrunk);
}

}  // namespace
