/*
 * Exercises an Event through lambdas that record their own runs, then compares that record and the
 * handler count with what is expected. The cases cover call order, subscribing and removing from
 * inside a running handler, and removing a token the event did not give out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Event.h"

namespace hl {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, HandlersRunInSubscriptionOrder) {
    Event e;
    std::vector<int> ran;
    e.Subscribe([&] { ran.push_back(1); });
    e.Subscribe([&] { ran.push_back(2); });
    e.Subscribe([&] { ran.push_back(3); });
    e.Raise();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event e;
    std::vector<std::string> ran;
    Event::Token second = 0;
    e.Subscribe([&] {
        ran.push_back("first");
        e.Remove(second);
        e.Subscribe([&] { ran.push_back("added"); });
    });
    second = e.Subscribe([&] { ran.push_back("second"); });
    Event::Token self = 0;
    self = e.Subscribe([&] {
        ran.push_back("once");
        e.Remove(self);
    });
    e.Raise();
    EXPECT_THAT(ran, ElementsAre("first", "second", "once")) << "a raise runs the list as it was when it began";
    ran.clear();
    e.Raise();
    EXPECT_THAT(ran, ElementsAre("first", "added")) << "removed ones are gone; the one added in this raise waits";
    // The first handler subscribes once more in each raise, so two raises leave it and two "added"
    // ones: 1 + 2 = 3.
    EXPECT_EQ(e.size(), 3u);
}

TEST(EventTest, RemovingAnUnknownTokenChangesNothing) {
    Event e;
    int calls = 0;
    e.Subscribe([&] { ++calls; });
    e.Remove(999);
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.size(), 1u);
}

}  // namespace
}  // namespace hl
