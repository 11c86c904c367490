#pragma once
#include "engine/runtime/GameObject.h"

namespace hl::content {

// The runner's motion objects in the run scene, laid out along +z:
//   "Runner"          ForwardMovement: carries her down the track
//     "FashionDesigner" InputMovement, MovementController: steered local x in [-1.7, 1.7]
//       "Origin"          the heading, turned toward the steering direction
//         "Model"           her visual model
// Also registers the snapshot's "runner" section (her world and local position).
struct RunnerRig {
    GameObject& designer;  // "FashionDesigner", where the runner's own components go
    GameObject& model;     // "Model", where her look goes
};
RunnerRig BuildRunnerRig();

}  // namespace hl::content
