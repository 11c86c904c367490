#pragma once
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl::test {

// A fresh world, finger, in-memory prefs, remote values and launch options for each case,
// stepped at the 60 frames per second the runner's steering is tuned for.
class RunnerRigFixture : public FreshProcess {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            World::Get().Step(kDt);
            Input::EndFrame();
        }
    }
};

}  // namespace hl::test
