/*
 * Checks that analytics events are held until collection is enabled and then reach AnalyticsLog in
 * the order they were logged, and that the dependency check runs on a worker thread. Promises and
 * futures control the worker's timing, so no test depends on a sleep. World::Reset is the point
 * where the worker is joined and the backend's state is cleared.
 */
#include "engine/services/GeneralAnalytics.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "tests/support/FreshProcess.h"

using hl::AnalyticsLog;
using hl::DependencyStatus;
using hl::GeneralAnalytics;
using hl::World;

namespace {

class GeneralAnalyticsTest : public hl::test::FreshProcess {
protected:
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& line : AnalyticsLog::Events()) names.push_back(line["event"].get<std::string>());
        return names;
    }

    GeneralAnalytics& backend = GeneralAnalytics::Get();
};

TEST_F(GeneralAnalyticsTest, EventsWaitForCollectionAndKeepTheirOrder) {
    backend.LogEvent("first");
    backend.LogEvent("second", {{"value", 0.5}, {"currency", std::string("USD")}});
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    EXPECT_EQ(backend.heldEvents(), 2u);

    backend.EnableAnalyticsCollection();
    World::Get().Step(0.01f);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"first", "second"}));
    const auto line = AnalyticsLog::Events()[1];
    EXPECT_EQ(line["backend"], "general");
    // Comparing the dumped text checks the parameter order too: value stays ahead of currency, as
    // given, where sorted keys would swap them.
    EXPECT_EQ(line["params"].dump(), R"({"value":0.5,"currency":"USD"})");

    backend.LogEvent("third");
    EXPECT_EQ(EventNames().back(), "third") << "written at once once collection is on";
}

TEST_F(GeneralAnalyticsTest, DependencyCheckCompletesOnAnotherThreadWithoutBlocking) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The check blocks until the test releases it, so running it inside the call would hang here.
    // A shared_future is used because it can be copied along with the lambda, while a plain future
    // can only be moved.
    backend.SetDependencyCheck([released] {
        released.wait();
        return DependencyStatus::UnavailableMissing;
    });
    std::promise<std::pair<DependencyStatus, std::thread::id>> completion;
    backend.CheckAndFixDependenciesAsync([&](DependencyStatus s) { completion.set_value({s, std::this_thread::get_id()}); });
    // The call returned while the check still waits: frames go on.
    World::Get().Step(0.01f);
    release.set_value();
    const auto [status, thread] = completion.get_future().get();
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    EXPECT_NE(thread, std::this_thread::get_id());
    // The future can become ready while the worker is still inside set_value, so having the result
    // does not mean the thread is done with the promise.
    World::Get().Reset();  // joins the worker before `completion` goes out of scope
}

TEST_F(GeneralAnalyticsTest, ResetWaitsForTheCheckAndStartsFresh) {
    // The callback changes the backend from the worker. If Reset cleared the state before joining,
    // a late callback could switch collection and the app back on.
    backend.CheckAndFixDependenciesAsync([](DependencyStatus) {
        GeneralAnalytics::Get().EnableAnalyticsCollection();
        GeneralAnalytics::Get().GetDefaultApp();
    });
    backend.LogEvent("held");
    World::Get().Reset();
    EXPECT_FALSE(backend.collectionEnabled());
    EXPECT_FALSE(backend.appStarted());
    EXPECT_EQ(backend.heldEvents(), 0u);
}

TEST(DependencyStatusNames, EachStatusHasItsName) {
    EXPECT_EQ(hl::DependencyStatusName(DependencyStatus::Available), "Available");
    EXPECT_EQ(hl::DependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

}  // namespace
