#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/FreshProcess.h"

namespace hl::test {

// A fixture base for cases that step a world through its scenes, headless, at 60 frames
// per second; each case starts and leaves as a fresh launch.
class SceneFrames : public FreshProcess {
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
    // Presses and releases at a screen point (origin bottom left), a frame each, as a finger would.
    static void Tap(glm::vec2 at) {
        Input::FeedDown(at);
        Frame();
        Input::EndFrame();
        Input::FeedUp();
        Frame();
        Input::EndFrame();
    }
    // Taps a screen control's centre.
    static void Click(const GameObject& control) {
        const std::optional<glm::vec2> at = UiEventSystem::ScreenCenter(control);
        ASSERT_TRUE(at) << control.name << " is not on the screen";
        Tap(*at);
    }
};

}  // namespace hl::test
