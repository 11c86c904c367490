#pragma once
#include "engine/runtime/GameObject.h"

namespace hl {
class Camera;
}

namespace hl::content {

// The run stage's place: a pink catwalk along +z from the start (z = 0) to the
// dressing-room arch, on a lilac plaza with trees, lamps and shop fronts on both
// sides, under a sky-blue clear colour. Scenery only: no colliders, no gameplay.
struct RunEnvironmentLayout {
    float trackLength = 140.0f;  // world units from the start line to the arch
    float trackHalfWidth = 2.2f;  // the runner steers within ±1.7
};

// Builds the scenery under one root object "Environment" and sets the light. Returns the root.
GameObject& BuildRunEnvironment(const RunEnvironmentLayout& layout = {});

// The main camera (tagged "MainCamera") with the camera rig's brain and the
// resolution scaler, placed behind and above the start line looking down the track.
Camera& BuildMainCamera();

}  // namespace hl::content
