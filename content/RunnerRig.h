#pragma once
#include "engine/runtime/GameObject.h"

namespace hl::content {

// The runner's motion objects in the run scene, laid out along +z:
//   "Runner"          ForwardMovement: carries her down the track
//     "FashionDesigner" InputMovement, MovementController: steered local x in [-1.7, 1.7]
//       "Origin"          the heading, turned toward the steering direction
//         "Model"           her visual model
// Returns "FashionDesigner", where the runner's own components go. Also registers
// the snapshot's "runner" section (her world and local position).
GameObject& BuildRunnerRig();

}  // namespace hl::content
