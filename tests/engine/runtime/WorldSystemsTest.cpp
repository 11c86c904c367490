#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

using hl::World;

namespace {

// Module singletons register their frame work on first use, which may happen inside
// another system of the same phase (a trigger contact reaching a service).
class WorldSystems : public hl::test::FreshProcess {};

TEST_F(WorldSystems, ASystemAddedWhileItsPhaseRunsStartsNextFrame) {
    World& world = World::Get();
    // Systems stay registered for the whole process: they share this state and fall
    // silent once the test ends.
    struct State {
        bool live = true;
        bool added = false;
        std::vector<int> ran;
    };
    auto state = std::make_shared<State>();
    world.AddSystem(World::Phase::AfterLateUpdate, "test", [state, &world] {
        if (!state->live) return;
        state->ran.push_back(1);
        if (state->added) return;
        state->added = true;
        // Enough new entries that a vector would have moved the running one.
        for (int i = 0; i < 64; ++i)
            world.AddSystem(World::Phase::AfterLateUpdate, "test", [state] {
                if (state->live) state->ran.push_back(2);
            });
    });
    world.Step(0.01f);
    EXPECT_EQ(state->ran, std::vector<int>{1});
    world.Step(0.01f);
    EXPECT_EQ(state->ran.size(), 66u);
    state->live = false;
}

}  // namespace
