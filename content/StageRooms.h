#pragma once
#include "engine/runtime/GameObject.h"

namespace hl::content {

// Scenery of the dressing stage: a room whose floor is y = 0, models standing
// in a row along x around z = 0, a back wall at z = 4 with mirrors and lights,
// clothes racks at both sides. Returns the root "DressingRoom".
GameObject& BuildDressingRoom();

// Scenery of the runway stage: a raised catwalk (top at y = 0.4) along +z from
// z = 0 to 24, audience benches on both sides and the jury's table at the far end
// (z ≈ 27). Returns the root "Runway".
GameObject& BuildRunway();

}  // namespace hl::content
