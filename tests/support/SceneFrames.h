#pragma once
#include <gtest/gtest.h>

#include "engine/runtime/World.h"

namespace hl::test {

// A fixture base for cases that step a world through its scenes, headless, at 60 frames per second.
class SceneFrames : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    static void Frame() { World::Get().Step(kStep); }
    static void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) Frame();
    }
    // Loads a scene (at the end of a frame) and runs one more frame, so a new facade's layer reports in.
    static void Load(int scene) {
        World::Get().LoadScene(scene);
        Frame();
        Frame();
    }
};

}  // namespace hl::test
