#pragma once
#include "game/run/TrackPickup.h"

// A hazard on the track (tag "Enemy"): the runner loses its `value` when she touches
// it; it puffs away.
class Enemy : public TrackPickup {
public:
    static constexpr int32_t kDefaultValue = 50;

    Enemy() { value = kDefaultValue; }
};
