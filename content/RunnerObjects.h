#pragma once
#include "engine/runtime/GameObject.h"

class FashionDesigner;

namespace hl::content {

// The runner's own parts on the rig's "FashionDesigner" object: the FashionDesigner
// component, her trigger box, her navigation agent (others steer around her), her
// look under "Model" and a small overhead tag. The HUD's cash plate (which pulses on
// every change) and the views are set once they are built.
FashionDesigner& BuildFashionDesigner(GameObject& designer);

// The run's three views, all on the camera rig: the intro view facing her (live
// first), the running view behind her pinned to the track's centre line, and the
// view of the dressing-room door near `endZ` (off until the end of the run).
void BuildRunCameras(FashionDesigner& runner, float endZ);

}  // namespace hl::content
