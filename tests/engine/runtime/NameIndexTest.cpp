// World::Find and World::Named look objects up by name through an index; these cases hold
// it against a plain walk over every object while objects are renamed, re-parented,
// hidden, destroyed and swept away with a scene.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/HeapCounter.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

class NameIndexTest : public hl::test::FreshProcess {};

// What the index must agree with: every object of that name, in creation order.
std::vector<GameObject*> WalkNamed(std::string_view name) {
    std::vector<GameObject*> out;
    for (const auto& go : World::Get().objects())
        if (go->name == name) out.push_back(go.get());
    return out;
}

GameObject* WalkFind(std::string_view name) {
    for (GameObject* go : WalkNamed(name))
        if (!go->destroyRequested() && go->activeInHierarchy()) return go;
    return nullptr;
}

TEST_F(NameIndexTest, RenamedObjectsAreFoundUnderTheNewNameInCreationOrder) {
    GameObject& first = GameObject::Create("A");
    GameObject& second = GameObject::Create("B");
    GameObject& third = GameObject::Create("A");
    first.SetName("B");
    EXPECT_EQ(World::Get().Find("A"), &third);
    EXPECT_EQ(World::Get().Named("B"), (std::vector<GameObject*>{&first, &second}))
        << "a renamed object keeps its place by creation, not by the time of the rename";
    third.SetName("A");  // the same name again changes nothing
    EXPECT_EQ(World::Get().Named("A"), std::vector<GameObject*>{&third});
    second.SetName("");
    EXPECT_EQ(World::Get().Find(""), &second);
    EXPECT_TRUE(World::Get().Named("nobody").empty());
}

TEST_F(NameIndexTest, DestroyedObjectsCountAsAbsentAtOnceAndLeaveAtTheEndOfTheFrame) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    GameObject& other = GameObject::Create("C");
    Destroy(parent);
    EXPECT_EQ(World::Get().Find("P"), nullptr);
    EXPECT_EQ(World::Get().Find("C"), &other) << "the child goes with its parent";
    World::Get().Step(1.0f / 60.0f);
    EXPECT_TRUE(World::Get().Named("P").empty());
    EXPECT_EQ(World::Get().Named("C"), std::vector<GameObject*>{&other});
    GameObject& again = GameObject::Create("P");
    EXPECT_EQ(World::Get().Find("P"), &again) << "a name used before is found for its new owner";
    (void)child;
}

// A long session names many objects once (a level's gates, notes and hazards, level after
// level): once none holds a name any more, the index lets it go, so rounds of fresh names
// destroyed again leave the heap where the first round left it.
TEST_F(NameIndexTest, NamesNoObjectHoldsAnyMoreLeaveTheIndex) {
    if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
    constexpr int kRounds = 4;
    constexpr int kNamesARound = 500;
    const auto round = [](int r) {
        for (int i = 0; i < kNamesARound; ++i) {
            GameObject& object = GameObject::Create("a name long enough to live on the heap, round " +
                                                    std::to_string(r) + " object " + std::to_string(i));
            if (i % 2 == 0) object.SetName(object.name + ", renamed");
            Destroy(object);
        }
        World::Get().Step(1.0f / 60.0f);
    };
    round(0);  // the world's lists and the index's buckets grow to a round's size
    const int64_t afterFirst = HeapCounter::liveBytes();
    for (int r = 1; r < kRounds; ++r) round(r);
    EXPECT_LE(HeapCounter::liveBytes(), afterFirst) << "the index kept the names of destroyed objects";
    EXPECT_TRUE(World::Get().Named("a name long enough to live on the heap, round 0 object 1").empty());
}

// A seeded walk of random changes; after each one the index agrees with the plain walk for
// every name in play.
TEST_F(NameIndexTest, AgreesWithAWalkOverEveryObjectThroughRandomChanges) {
    constexpr std::array<const char*, 5> kNames = {"a", "b", "c", "d", "e"};
    constexpr int kChanges = 600;
    std::mt19937 rng(1234);
    const auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::vector<GameObject*> live;  // not yet destroyed
    const auto any = [&]() -> GameObject* { return live.empty() ? nullptr : live[pick(live.size())]; };
    for (int step = 0; step < kChanges; ++step) {
        GameObject* target = any();
        switch (pick(7)) {
            case 0:
            case 1: {
                Transform* parent = target && pick(2) == 0 ? &target->transform() : nullptr;
                live.push_back(&GameObject::Create(kNames[pick(kNames.size())], parent));
                break;
            }
            case 2:
                if (target) target->SetName(kNames[pick(kNames.size())]);
                break;
            case 3:
                if (target) target->SetActive(!target->activeSelf());
                break;
            case 4:
                if (GameObject* other = any(); target && other && !other->transform().IsChildOf(target->transform()))
                    target->transform().SetParent(pick(3) == 0 ? nullptr : &other->transform());
                break;
            case 5:
                if (target) Destroy(*target);
                break;
            case 6:
                World::Get().Step(1.0f / 60.0f);
                break;
        }
        std::erase_if(live, [](const GameObject* go) { return go->destroyRequested(); });
        for (const char* name : kNames) {
            ASSERT_EQ(World::Get().Named(name), WalkNamed(name)) << "name " << name << " after change " << step;
            ASSERT_EQ(World::Get().Find(name), WalkFind(name)) << "name " << name << " after change " << step;
        }
    }
}

}  // namespace
}  // namespace hl
