// GetComponent answers "is it a T" from answers kept per concrete class; they must match
// dynamic_cast for bases, subclasses, siblings and interfaces, asked in any order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

// Two branches under Component: Shape, Round and Wheel form a chain, while Label and Badge sit
// beside it, so both upward matches and sibling mismatches come up.
struct Shape : Component {};
struct Round : Shape {};
struct Wheel : Round {};
struct Label : Component {};
// Not derived from Component, so getting here from a Component pointer is a cast across the
// object, and the resulting address may differ from the one it started with.
struct Clickable {  // an interface, not a component
    virtual ~Clickable() = default;
};
struct Badge : Label, Clickable {};

class ComponentTypeTest : public hl::test::FreshProcess {};

// Checks the pointer as well as the yes or no, since a kept "yes" alone would not give the right
// address for an interface.
template <class T> void ExpectAsDynamicCast(const std::vector<Component*>& all) {
    for (int round = 0; round < 2; ++round)  // the second round reads the kept answers
        for (Component* c : all) {
            // On a mismatch both sides are null, so the same comparison covers hits and misses.
            EXPECT_EQ(ComponentType::As<T>(*c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
            EXPECT_EQ(ComponentType::Is<T>(*c), dynamic_cast<T*>(c) != nullptr);
        }
}

TEST_F(ComponentTypeTest, AnswersAsDynamicCastDoes) {
    GameObject& go = GameObject::Create("mixed");
    // Wheel appears twice, first and last, so one class is asked about through two different
    // objects.
    std::vector<Component*> all = {&go.AddComponent<Wheel>(), &go.AddComponent<Label>(), &go.AddComponent<Round>(),
                                   &go.AddComponent<Badge>(), &go.AddComponent<Shape>(), &go.AddComponent<Wheel>()};
    ExpectAsDynamicCast<Shape>(all);
    ExpectAsDynamicCast<Round>(all);
    ExpectAsDynamicCast<Wheel>(all);
    ExpectAsDynamicCast<Label>(all);
    ExpectAsDynamicCast<Badge>(all);
    ExpectAsDynamicCast<Clickable>(all);
    // Component is the base of everything in the list, so here the expected answer is a match for
    // each entry.
    ExpectAsDynamicCast<Component>(all);
    // Entries 0 and 5 are the two Wheels; entry 2 is a Round, which must have its own number
    // although Wheel derives from it.
    EXPECT_EQ(all[0]->typeNumber(), all[5]->typeNumber()) << "one number per class";
    EXPECT_NE(all[0]->typeNumber(), all[2]->typeNumber());
}

TEST_F(ComponentTypeTest, LookupsFindTheFirstMatchInAttachOrder) {
    GameObject& go = GameObject::Create("parts");
    Label& label = go.AddComponent<Label>();
    Round& round = go.AddComponent<Round>();
    Badge& badge = go.AddComponent<Badge>();
    // Round matches as a subclass of Shape; the Label attached before it is passed over.
    EXPECT_EQ(go.GetComponent<Shape>(), &round);
    EXPECT_EQ(go.GetComponent<Label>(), &label);
    EXPECT_EQ(go.GetComponent<Clickable>(), static_cast<Clickable*>(&badge));
    EXPECT_EQ(go.GetComponent<Wheel>(), nullptr);
    // Badge counts as a Label too, so both are listed, in the order they were attached.
    EXPECT_EQ(World::Get().FindObjectsOfType<Label>(), (std::vector<Label*>{&label, &badge}));
    // No frame is stepped after this, so the next lookup shows that the component is skipped from
    // the call on, not from its removal.
    Destroy(label);
    EXPECT_EQ(go.GetComponent<Label>(), &badge) << "a destroyed component is passed over";
}

}  // namespace
}  // namespace hl
