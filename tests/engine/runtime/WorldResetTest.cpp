#include <gtest/gtest.h>

#include "engine/runtime/World.h"

namespace hl {
namespace {

// A scene builder registered by one test must not run in a later one: it may refer
// to that test's locals, which are gone.
TEST(WorldReset, ForgetsTheRegisteredScenes) {
    bool built = false;
    World::Get().Reset();
    World::Get().RegisterScene(5, [&] { built = true; });
    World::Get().Reset();
    World::Get().LoadScene(5);
    World::Get().Step(1.0f / 60.0f);
    EXPECT_FALSE(built);
    EXPECT_EQ(World::Get().activeScene(), 5);
    World::Get().Reset();
}

}  // namespace
}  // namespace hl
