#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

class Leftover : public Component {};

// The window loop ends the process with the last scene's objects alive; the world
// frees them from its static destructor, after other statics may be gone.
TEST(ProcessExitDeathTest, ObjectsAliveAtExitAreFreedSafely) {
    World::Get().Reset();
    EXPECT_EXIT(
        {
            GameObject& keeper = GameObject::Create("Registry");
            keeper.AddComponent<Leftover>();
            DontDestroyOnLoad(keeper);
            GameObject::Create("Scenery", &keeper.transform()).AddComponent<Leftover>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hl
