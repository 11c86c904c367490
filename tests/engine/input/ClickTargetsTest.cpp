/*
 * Checks how a screen point is found for an object by its name: objects of that name are offered
 * to the registered locators, and the first point a locator returns is the answer. A locator
 * returns nullopt to pass. The tests vary which objects can be placed, the order of the locators
 * and their removal.
 */
#include <gtest/gtest.h>

#include "engine/input/ClickTargets.h"
#include "engine/runtime/World.h"
#include "tests/support/CaseLocators.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

class ClickTargetsTest : public test::FreshProcess {
protected:
    test::CaseLocators locators;
};

// Places objects tagged "Button" at their x/y position, as a canvas would.
std::optional<glm::vec2> ButtonAtPosition(const GameObject& object) {
    if (object.tag != "Button") return std::nullopt;
    const glm::vec3 p = object.transform().position();
    return glm::vec2(p.x, p.y);
}

TEST_F(ClickTargetsTest, FindsTheFirstShownObjectOfThatNameThatALocatorPlaces) {
    locators.Add(ButtonAtPosition);
    GameObject& label = GameObject::Create("Claim");  // same name, but no locator places it
    label.transform().SetPosition({1, 1, 0});
    GameObject& hidden = GameObject::Create("Claim");
    hidden.tag = "Button";
    // The hidden one has the right tag and sits at the origin, so if it counted, the answer would
    // be (0, 0) instead of (300, 500).
    hidden.SetActive(false);
    GameObject& button = GameObject::Create("Claim");
    button.tag = "Button";
    button.transform().SetPosition({300, 500, 0});
    EXPECT_EQ(ClickTargets::Find("Claim"), glm::vec2(300, 500));
    Destroy(button);
    EXPECT_EQ(ClickTargets::Find("Claim"), std::nullopt) << "a destroyed control is gone at once";
    EXPECT_EQ(ClickTargets::Find("Nothing"), std::nullopt);
}

TEST_F(ClickTargetsTest, LocatorsAreAskedInTheOrderTheyWereAdded) {
    // Passes on every object, so the second locator answers with (1, 2) and the third never gets
    // to give (3, 4).
    locators.Add([](const GameObject&) { return std::optional<glm::vec2>(); });
    locators.Add([](const GameObject&) { return std::optional<glm::vec2>(glm::vec2(1, 2)); });
    locators.Add([](const GameObject&) { return std::optional<glm::vec2>(glm::vec2(3, 4)); });
    GameObject::Create("Done");
    EXPECT_EQ(ClickTargets::Find("Done"), glm::vec2(1, 2));
}

TEST_F(ClickTargetsTest, ARemovedLocatorIsNoLongerAskedAndTheOthersKeepTheirOrder) {
    // Registered directly because the test needs the id to remove it again.
    const ClickTargets::LocatorId first =
        ClickTargets::AddLocator([](const GameObject&) { return std::optional<glm::vec2>(glm::vec2(1, 2)); });
    locators.Add([](const GameObject&) { return std::optional<glm::vec2>(glm::vec2(3, 4)); });
    GameObject::Create("Done");
    ClickTargets::RemoveLocator(first);
    EXPECT_EQ(ClickTargets::Find("Done"), glm::vec2(3, 4));
    ClickTargets::RemoveLocator(first);  // twice: nothing more goes
    EXPECT_EQ(ClickTargets::Find("Done"), glm::vec2(3, 4));
}

}  // namespace
}  // namespace hl
