#pragma once
#include "app/autoplay/BotFinger.h"
#include "app/autoplay/GateLedger.h"
#include "app/autoplay/PilotReport.h"
#include "app/autoplay/RunRoute.h"

namespace hl::app {

// Plays the run stage: taps to start, steers along the route, reports a failed run
// once (with the gate it failed at and the cash at each gate), and presses retry when
// the driver asks for it.
class RunPilot {
public:
    // A run scene has loaded: the prompt waits for its tap, the route starts afresh.
    void Enter();
    PilotReport Play(BotFinger& finger);
    // After a reported failure: press the retry control, then wait for the new run scene.
    void Retry() { step_ = Step::PressRetry; }
    bool retrying() const { return step_ == Step::Retrying; }
    bool atPrompt() const { return step_ == Step::Prompt; }
    // This run's cash and prices at the gates, until the next run scene.
    const GateLedger& gates() const { return gates_; }

private:
    enum class Step { Prompt, Running, Failed, PressRetry, Retrying };

    PilotReport Run(BotFinger& finger);
    void Steer(BotFinger& finger);

    Step step_ = Step::Prompt;
    RunRoute route_;
    GateLedger gates_;
};

}  // namespace hl::app
