#pragma once
#include <memory>
#include <optional>

#include "app/autoplay/MotionForecast.h"

namespace hl::app {

// Decides where the runner should be across the track, from the track as it stands:
// her cash, position and speed, the gate models' prices, the notes and the hazards
// ahead. It heads for the cheapest model she can afford at the next gate, picks up
// notes on the way when she can still reach that model after them, and steps around
// hazards and the models she should not touch. It only reads the game.
class RunRoute {
public:
    static constexpr float kLateralSpeed = 2.5f;  // units per second she is planned to move sideways
    static constexpr float kMaxAim = 1.6f;        // aims stay this far from the middle, inside the steering bounds

    // Once a frame while she runs: watches the hazards and returns the world X to head
    // for now. Nothing when there is no runner to steer.
    std::optional<float> Aim();
    // On a new track, before she runs: sizes the plan's lists and the hazard watch for what
    // the track holds, so steering along it allocates nothing.
    void Prepare();

    RunRoute();
    ~RunRoute();
    RunRoute(RunRoute&&) noexcept;
    RunRoute& operator=(RunRoute&&) noexcept;

    struct Lists;

private:
    MotionForecast forecast_;
    std::unique_ptr<Lists> lists_;  // the plan's working lists, kept between frames
};

}  // namespace hl::app
