/*
 * Checks the name-to-writer table behind snapshots: Collect runs the registered writers and
 * gathers each result under its section name. The table is static and outlives a test, so the
 * fixture unregisters both names afterwards.
 */
#include <gtest/gtest.h>

#include "engine/runtime/SnapshotSections.h"

namespace hl {
namespace {

class SnapshotSectionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SnapshotSections::Unregister("registry");
        SnapshotSections::Unregister("ui");
    }
};

TEST_F(SnapshotSectionsTest, CollectCallsEachWriterOncePerSnapshot) {
    int calls = 0;
    // The writer increments a captured counter, so the count shows how often Collect ran it: 1,
    // then 2, with nothing cached between snapshots.
    SnapshotSections::Register("registry", [&] { return nlohmann::json{{"count", ++calls}}; });
    SnapshotSections::Register("ui", [] { return nlohmann::json{{"txtLevel", "LEVEL 1"}}; });
    EXPECT_EQ(SnapshotSections::Collect()["registry"]["count"], 1);
    const nlohmann::json second = SnapshotSections::Collect();
    EXPECT_EQ(second["registry"]["count"], 2);
    EXPECT_EQ(second["ui"]["txtLevel"], "LEVEL 1");
}

TEST_F(SnapshotSectionsTest, RegisteringANameAgainReplacesItAndUnregisterRemovesIt) {
    SnapshotSections::Register("ui", [] { return nlohmann::json(1); });
    SnapshotSections::Register("ui", [] { return nlohmann::json(2); });
    EXPECT_EQ(SnapshotSections::Collect()["ui"], 2);
    SnapshotSections::Unregister("ui");
    EXPECT_FALSE(SnapshotSections::IsRegistered("ui"));
    EXPECT_FALSE(SnapshotSections::Collect().contains("ui"));
    // Removing a name that is already gone must be harmless, because TearDown does it again.
    SnapshotSections::Unregister("ui");
}

}  // namespace
}  // namespace hl
