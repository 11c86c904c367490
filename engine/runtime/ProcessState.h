#pragma once
#include <functional>

namespace hl {

// How long a piece of state outside the scene's objects lasts.
enum class Lifetime {
    Launch,  // the whole run of the program (settings, events, installed systems)
    Level,   // one level, across its stages (the run's cash)
    Scene,   // until the next scene load
};

// The resets of every module's static state, grouped by lifetime. A module adds its
// reset once (usually from a namespace-scope initialiser) and never re-lists it:
// World::Reset runs every group, so each test starts from a fresh launch, and every
// scene load runs the Scene group.
class ProcessState {
public:
    // Adds `reset` to the group of `lifetime`. Returns true, so a static can hold the call.
    static bool Add(Lifetime lifetime, std::function<void()> reset);
    // Runs the resets of one group, in the order they were added.
    static void Reset(Lifetime lifetime);
    // Runs every group, from the shortest lifetime to the longest: a fresh launch.
    static void ResetAll();
};

}  // namespace hl
