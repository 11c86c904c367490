#pragma once
#include "game/run/TrackPickup.h"

// A money note on the track (tag "Dollar"): the runner adds its `value` to her cash
// when she touches it; it bursts and goes.
class Dollar : public TrackPickup {};
