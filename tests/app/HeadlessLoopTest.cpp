/*
 * Drives HeadlessLoop inside the test process and checks how many frames it runs and what input
 * each of them sees. A component placed in the world logs the pointer flags during Update, so the
 * log shows in which frame a script line or a hook's input arrived. Frames count from 1, so frame
 * n starts at (n - 1) * dt.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessLoop.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl::app {
namespace {

// Writes what the frame saw of the finger: "frame:D" pressed, "frame:U" released, "frame:H" held.
class FingerLog : public Component {
public:
    // Entries of one frame come in the order D, H, U, which the expected lists below depend on.
    std::vector<std::string> seen;
    void Update() override {
        const std::string f = std::to_string(Time::frameCount()) + ":";
        if (Input::GetPointerDown()) seen.push_back(f + "D");
        if (Input::GetPointer()) seen.push_back(f + "H");
        if (Input::GetPointerUp()) seen.push_back(f + "U");
    }
};

class HeadlessLoopTest : public hl::test::FreshProcess {};

TEST_F(HeadlessLoopTest, FramesForCoversTheSecondsWithoutAnExtraFrame) {
    struct Case {
        double seconds, dt;
        int64_t frames;
    };
    // A partial frame is rounded up: 0.5 / 0.3 is 1.67 and gives 2, and 0.001 s still gives 1.
    // Whole ratios must stay exact, so rounding noise may not turn 60 into 61.
    const Case cases[] = {{1, 1.0 / 60, 60}, {1, 0.01, 100}, {0, 1.0 / 60, 0}, {0.5, 0.3, 2}, {3600, 1.0 / 60, 216000},
                          {1.0 / 60, 1.0 / 60, 1}, {0.001, 1.0 / 60, 1}};
    for (const Case& c : cases) EXPECT_EQ(HeadlessLoop::FramesFor(c.seconds, c.dt), c.frames) << c.seconds << " / " << c.dt;
}

TEST_F(HeadlessLoopTest, StepsTheFixedStepAndFeedsTheScriptBeforeEachFrame) {
    auto& finger = GameObject::Create("Finger").AddComponent<FingerLog>();
    std::istringstream text("{\"t\":0.2,\"down\":[5,5]}\n{\"t\":0.3,\"up\":true}\n");
    HeadlessLoop loop(0.1, 5, InputScript::Parse(text, "s", {1080, 1920}));
    loop.Run();
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 0.5, 1e-6);
    // Frame 3 starts at 0.2 and sees the press as both down and held. In frame 4, at 0.3, the
    // finger is up and no longer held.
    EXPECT_EQ(finger.seen, (std::vector<std::string>{"3:D", "3:H", "4:U"}))
        << "a line due at t runs in the frame that starts at t; its flags last one frame";
}

TEST_F(HeadlessLoopTest, TheBeforeFrameHookFeedsInputAfterTheScriptAndCanEndTheRun) {
    auto& finger = GameObject::Create("Finger").AddComponent<FingerLog>();
    std::istringstream text("{\"t\":0.1,\"down\":[5,5]}\n");
    HeadlessLoop loop(0.1, 10, InputScript::Parse(text, "s", {1080, 1920}));
    int calls = 0;
    // Call 3 releases before frame 3, and call 4 returns false, so frame 4 does not start and Run
    // reports 3.
    loop.SetBeforeFrame([&calls] {
        if (++calls == 3) Input::FeedUp();  // after the script's press of the same frame
        return calls < 4;
    });
    EXPECT_EQ(loop.Run(), 3) << "the frame whose hook said stop does not run";
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(finger.seen, (std::vector<std::string>{"2:D", "2:H", "3:U"}));
}

TEST_F(HeadlessLoopTest, AnHourOfPlayIsJustFrames) {
    HeadlessLoop loop(1.0 / 60, HeadlessLoop::FramesFor(3600, 1.0 / 60), InputScript());
    loop.Run();
    // The tolerance covers the rounding summed up over 216000 steps.
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 3600, 0.01);
}

}  // namespace
}  // namespace hl::app
