#include "app/autoplay/RunwayPilot.h"

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "tests/support/RunwayStage.h"

namespace hl::app {
namespace {

// The runway pilot on the real runway scene: it waits through the show and the jury,
// then takes the reward as its policy says, and hands the level on either way; the base
// it reports is the jury's, before a claim multiplies it.
class RunwayPilotTest : public test::RunwayStage {};

TEST_F(RunwayPilotTest, TheRewardIsCollectedOrClaimedAsThePolicySays) {
    for (const bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "claim" : "collect");
        SetUp();
        Hire(3, 80.0f);
        OpenRunway();
        const int loads = World::Get().sceneLoadCount();
        const int32_t before = GameManager::Diamond();
        RunwayPilot pilot(claim);
        BotFinger finger;
        pilot.Enter(Time::unscaledTimeAsDouble());
        bool finished = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                finger.BeginFrame();
                const PilotReport report = pilot.Play(finger, Time::unscaledTimeAsDouble());
                EXPECT_NE(report.kind, PilotReport::Kind::CannotGoOn) << report.detail;
                finished = finished || report.kind == PilotReport::Kind::Finished;
                return World::Get().sceneLoadCount() != loads;
            },
            RunwayPilot::kCollectSeconds))
            << "the runway never handed over";
        EXPECT_EQ(pilot.claimed(), claim);
        EXPECT_EQ(finished, !claim) << "the claimed video's end hands the level on by itself";
        const int32_t paid = GameManager::Diamond() - before;
        ASSERT_GT(pilot.basePayOut(), 0) << "the jury's pay-out, as it stood before the press";
        if (claim) {
            EXPECT_EQ(paid % pilot.basePayOut(), 0) << paid << " is not a multiple of " << pilot.basePayOut();
            EXPECT_GE(paid / pilot.basePayOut(), 2) << "the lowest zone doubles";
            EXPECT_LE(paid / pilot.basePayOut(), 5);
        } else {
            EXPECT_EQ(paid, pilot.basePayOut());
        }
    }
}

}  // namespace
}  // namespace hl::app
