/*
 * Checks when the social events SDK counts as initialised and how its events are written to the
 * analytics log. Start only takes effect at the next world step, and a world reset undoes it.
 */
#include "engine/services/SocialAppEvents.h"

#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "tests/support/FreshProcess.h"

using hl::AnalyticsLog;
using hl::SocialAppEvents;
using hl::World;

namespace {

class SocialAppEventsTest : public hl::test::FreshProcess {
protected:
    SocialAppEvents& sdk = SocialAppEvents::Get();
};

TEST_F(SocialAppEventsTest, ReportsItselfInitialisedFromTheFrameAfterStart) {
    EXPECT_FALSE(sdk.IsInitialized());
    // A step alone must not initialise the SDK.
    World::Get().Step(0.01f);
    EXPECT_FALSE(sdk.IsInitialized()) << "not without a start";
    sdk.Start();
    EXPECT_FALSE(sdk.IsInitialized());
    World::Get().Step(0.01f);
    EXPECT_TRUE(sdk.IsInitialized());
    World::Get().Reset();
    EXPECT_FALSE(sdk.IsInitialized());
}

TEST_F(SocialAppEventsTest, WritesParametersInTheirOrder) {
    // Sorted keys would put "Used" before "id", since capitals sort first, so this pair shows that
    // the caller's order is kept.
    sdk.LogAppEvent("Skin Unlocked", {{"id", 4}, {"Used", true}});
    sdk.LogAppEvent("ab_experiment_group");
    const auto events = AnalyticsLog::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].dump(), R"({"backend":"social","event":"Skin Unlocked","params":{"id":4,"Used":true}})");
    // An event without parameters still writes an empty object, not null.
    EXPECT_EQ(events[1]["params"], nlohmann::ordered_json::object());
}

}  // namespace
