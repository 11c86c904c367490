#include "engine/runtime/Object.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/World.h"

namespace {

// Persistent objects are still alive when the process ends; their destruction must
// not touch handle bookkeeping that was torn down before the World.
TEST(ObjectLifetime, ObjectsStillAliveAtExitAreDestroyedCleanly) {
    // A fresh process, so only the runtime's own statics are torn down at exit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            hl::World::Get().CreateGameObject("kept until exit");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
