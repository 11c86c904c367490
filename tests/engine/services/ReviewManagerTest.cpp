/*
 * Drives the review flow through its request and launch steps and checks when each finishes, what
 * gets logged and what the snapshot counts. The tests create their own manager, but the counts,
 * the open card, the failure switch and the auto-close switch are static and so shared. A request
 * finishes when the world steps; a launch finishes when its card closes, by itself in a frame or
 * through Close.
 */
#include <gtest/gtest.h>

#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/World.h"
#include "engine/services/ReviewManager.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"

using hl::ReviewManager;
using hl::World;

namespace {

class ReviewManagerTest : public hl::test::FreshProcess {
protected:
    // Restores auto-close before the base class tears down, since a test that turned it off would
    // otherwise leave later launches waiting for a tap.
    void TearDown() override {
        ReviewManager::SetAutoClose(true);  // a reset keeps it: a card on screen owns it
        FreshProcess::TearDown();
    }
    void Frame() { World::Get().Step(1.0f / 60.0f); }
};

TEST_F(ReviewManagerTest, ARequestCompletesOnTheNextFrameAndTheLaunchWritesOneLine) {
    LogCapture log;
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    EXPECT_FALSE(request->isDone());
    Frame();
    // An assert, because info() is read from the finished request below.
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->hasError());

    auto launch = manager.LaunchReviewFlow(request->info());
    EXPECT_TRUE(ReviewManager::cardOpen());
    EXPECT_FALSE(launch->isDone());
    Frame();
    EXPECT_TRUE(launch->isDone());  // headless: the card closes itself
    EXPECT_FALSE(ReviewManager::cardOpen());
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_NE(log.text().find("Enjoying Hemline?"), std::string::npos);
    EXPECT_EQ(ReviewManager::requestCount(), 1);
    EXPECT_EQ(ReviewManager::launchCount(), 1);
}

TEST_F(ReviewManagerTest, InAWindowTheCardWaitsForItsTap) {
    ReviewManager::SetAutoClose(false);
    ReviewManager manager;
    auto launch = manager.LaunchReviewFlow({});
    // Auto-close needs a single frame, so five without a change show that the card is really
    // waiting.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(ReviewManager::cardOpen());
    EXPECT_FALSE(launch->isDone());
    ReviewManager::Close();
    EXPECT_FALSE(ReviewManager::cardOpen());
    EXPECT_TRUE(launch->isDone());
}

TEST_F(ReviewManagerTest, AFailingRequestReportsItsError) {
    ReviewManager::FailRequests(true);
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    Frame();
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->hasError());
}

TEST_F(ReviewManagerTest, TheSnapshotCountsRequestsAndLaunchesUntilTheWorldResets) {
    ReviewManager manager;
    manager.RequestReviewFlow();
    manager.LaunchReviewFlow({});
    manager.RequestReviewFlow();
    const auto section = hl::SnapshotSections::Collect()["review"];
    EXPECT_EQ(section["requests"], 2);
    EXPECT_EQ(section["launches"], 1);
    // No frame has run since the launch, so the reset itself has to close the card.
    World::Get().Reset();
    EXPECT_EQ(ReviewManager::requestCount(), 0);
    EXPECT_FALSE(ReviewManager::cardOpen());
}

}  // namespace
