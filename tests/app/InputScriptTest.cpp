/*
 * Checks how a script of JSON lines becomes timed pointer input. Text goes through Parse, which
 * yields the lines or a UsageError naming file and line; FeedDue then hands the due ones to the
 * global Input state, which the tests read back. Script coordinates count y from the top and
 * Input's from the bottom, so expected heights are 1920 minus the written value. FeedDue takes the
 * time since the start, not a step, and Input::EndFrame must run between frames to clear the press
 * and release flags.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppError.h"
#include "app/InputScript.h"
#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "tests/support/CaseLocators.h"
#include "tests/support/FreshProcess.h"

namespace hl::app {
namespace {

using ::testing::HasSubstr;

const glm::vec2 kScreen(1080, 1920);

InputScript ParseText(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in, "play.jsonl", kScreen);
}

// Text that parses gives "no error", so a case that was wrongly accepted fails its substring check
// with a readable message.
std::string ErrorOf(const std::string& text) {
    try {
        ParseText(text);
    } catch (const UsageError& e) {
        return e.what();
    }
    return "no error";
}

class InputScriptTest : public test::FreshProcess {
protected:
    test::CaseLocators locators;
};

TEST_F(InputScriptTest, ReadsEveryKindOfLineAndFlipsYToInputsOrigin) {
    // The blank second and third lines yield no entries but are counted, so the move is entry 1
    // with line number 4. It shares its time with the release after it, which is allowed.
    const InputScript script = ParseText(
        "{\"t\":0,\"down\":[100,200]}\n"
        "\n"
        "  \n"
        "{\"t\":1.25,\"move\":[1080,1920]}\n"
        "{\"t\":1.25,\"up\":true}\n"
        "{\"click\":\"PlayButton\",\"t\":2}\n");
    ASSERT_EQ(script.size(), 4u);
    const auto& lines = script.lines();
    EXPECT_EQ(lines[0].kind, InputScript::Kind::Down);
    // 1920 - 200 = 1720; the bottom edge of the screen, 1920, becomes 0 in the move below.
    EXPECT_EQ(lines[0].position, glm::vec2(100, 1720));
    EXPECT_EQ(lines[1].kind, InputScript::Kind::Move);
    EXPECT_EQ(lines[1].position, glm::vec2(1080, 0));
    EXPECT_EQ(lines[1].number, 4) << "blank lines still count";
    EXPECT_EQ(lines[2].kind, InputScript::Kind::Up);
    EXPECT_EQ(lines[3].kind, InputScript::Kind::Click);
    EXPECT_EQ(lines[3].target, "PlayButton");
    EXPECT_EQ(lines[3].t, 2.0);
}

TEST_F(InputScriptTest, BadLinesAreNamedByFileAndLine) {
    // Where a case breaks several rules, the text shows which check must speak first. The last one
    // is 1048577 spaces, one byte over the bound: it is refused for its length although a shorter
    // run of spaces would be skipped as blank.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"t\":1,\"down\":[1,2]", "not valid JSON: "},
        {"{\"t\":1e400,\"up\":true}", "not valid JSON: number overflow parsing '1e400'"},
        {"{\"t\":1,\"down\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "not valid JSON: nested deeper than 64 levels"},
        {"[1,2]", "expected a JSON object"},
        {"{\"down\":[1,2]}", "missing \"t\""},
        {"{\"t\":\"soon\",\"up\":true}", "\"t\""},
        {"{\"t\":-1,\"up\":true}", "\"t\""},
        {"{\"t\":1}", "no action"},
        {"{\"t\":1,\"down\":[1,2],\"up\":true}", "one action per line"},
        {"{\"t\":1,\"tap\":[1,2]}", "unknown key \"tap\""},
        {"{\"t\":1,\"down\":[1]}", "[x, y]"},
        {"{\"t\":1,\"down\":[1,\"2\"]}", "[x, y]"},
        {"{\"t\":1,\"move\":{\"x\":1}}", "[x, y]"},
        {"{\"t\":1,\"down\":[1081,5]}", "off the 1080x1920 screen"},
        {"{\"t\":1,\"down\":[5,-1]}", "off the 1080x1920 screen"},
        {"{\"t\":1,\"up\":false}", "\"up\" must be true"},
        {"{\"t\":1,\"up\":1}", "\"up\" must be true"},
        {"{\"t\":1,\"click\":\"\"}", "\"click\" must name a control"},
        {"{\"t\":1,\"click\":7}", "\"click\" must name a control"},
        {std::string((size_t{1} << 20) + 1, ' '), "longer than 1048576 bytes"},
    };
    for (const auto& [line, what] : cases) {
        const std::string error = ErrorOf("{\"t\":0,\"up\":true}\n" + line + "\n");
        EXPECT_THAT(error, HasSubstr("play.jsonl:2: ")) << line.substr(0, 40);
        EXPECT_THAT(error, HasSubstr(what)) << line.substr(0, 40);
    }
}

TEST_F(InputScriptTest, TimeMustNotGoBack) {
    const std::string error = ErrorOf("{\"t\":2,\"up\":true}\n{\"t\":1,\"up\":true}\n");
    EXPECT_THAT(error, HasSubstr("play.jsonl:2: "));
    EXPECT_THAT(error, HasSubstr("back in time"));
}

TEST_F(InputScriptTest, MissingFileIsNamed) {
    try {
        InputScript::Load("/no/such/input.jsonl", kScreen);
        FAIL();
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/no/such/input.jsonl"));
    }
}

// A file of no line ends would otherwise be read whole (gigabytes of it), then taken for an empty script.
TEST_F(InputScriptTest, AFileWithoutLineEndsIsRefusedAtTheLineBound) {
    try {
        InputScript::Load("/dev/zero", kScreen);
        FAIL() << "loaded";
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/dev/zero:1: longer than"));
    }
}

TEST_F(InputScriptTest, FeedsLinesWhenTheyAreDue) {
    InputScript script = ParseText(
        "{\"t\":0.1,\"down\":[10,20]}\n"
        "{\"t\":0.2,\"move\":[30,40]}\n"
        "{\"t\":0.2,\"up\":true}\n");
    script.FeedDue(0.05);
    EXPECT_FALSE(Input::GetPointer());
    // A line is due once the time reaches its own, so 0.1 feeds the press, while 0.05 above fed
    // nothing.
    script.FeedDue(0.1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 1900));
    // Ending the frame clears the press flag but not the held state, as the two checks after the
    // next call show.
    Input::EndFrame();
    script.FeedDue(0.15);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    // Both lines at 0.2 are fed by this one call, so the move must be applied before the release.
    script.FeedDue(0.2);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(30, 1880)) << "moved before it went up, in line order";
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(script.finished());
}

TEST_F(InputScriptTest, ClickPressesAtTheControlsCentreAndReleasesOnTheNextFrame) {
    locators.Add([](const GameObject& object) -> std::optional<glm::vec2> {
        if (object.tag != "Button") return std::nullopt;
        return glm::vec2(540, 300);
    });
    GameObject::Create("PlayButton").tag = "Button";
    // Both lines are due at 0, but a click takes two calls: the press in the first, the release in
    // the second. The down line has to wait for that release, so the second frame shows a release
    // and a new press together.
    InputScript script = ParseText("{\"t\":0,\"click\":\"PlayButton\"}\n{\"t\":0,\"down\":[1,1]}\n");
    script.FeedDue(0);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(540, 300)) << "the locator's point is already in Input's pixels";
    Input::EndFrame();
    script.FeedDue(0.016);
    EXPECT_TRUE(Input::GetPointerUp()) << "released on the next frame";
    EXPECT_TRUE(Input::GetPointerDown()) << "the line held back by the click follows at once";
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(1, 1919));
    EXPECT_TRUE(script.finished());
}

TEST_F(InputScriptTest, ClickOnAControlThatIsNotOnScreenNamesTheLine) {
    // This locator gives a point for whatever object it is asked about, so only the inactive state
    // can make the click fail.
    locators.Add([](const GameObject&) { return std::optional<glm::vec2>(glm::vec2(1, 1)); });
    GameObject::Create("Hidden").SetActive(false);
    InputScript script = ParseText("{\"t\":0,\"up\":true}\n{\"t\":0.5,\"click\":\"Hidden\"}\n");
    script.FeedDue(0);
    try {
        script.FeedDue(0.5);
        FAIL();
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("play.jsonl:2: "));
        EXPECT_THAT(e.what(), HasSubstr("\"Hidden\""));
    }
}

}  // namespace
}  // namespace hl::app
