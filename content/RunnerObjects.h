#pragma once
#include "content/RunnerRig.h"
#include "engine/runtime/GameObject.h"

class FashionDesigner;

namespace hl::content {

// The runner's own parts on the rig's "FashionDesigner" object: the FashionDesigner
// component, her trigger box, her navigation agent (others steer around her), her
// look on the rig's "Model" and a small overhead tag. `cashPlate` is the HUD's plate
// round the cash label, which pulses on every change; BuildRunCameras sets her views.
FashionDesigner& BuildFashionDesigner(const RunnerRig& rig, GameObject& cashPlate);

// The run's three views, all on the camera rig: the intro view facing her (live
// first), the running view behind her pinned to the track's centre line, and the
// view of the dressing-room door near `endZ` (off until the end of the run).
// Sets them as her views and returns them.
struct RunViews {
    GameObject& intro;    // "LookBehindCam"
    GameObject& running;  // "FollowCam"
    GameObject& door;     // "DoorCam"
};
RunViews BuildRunCameras(FashionDesigner& runner, float endZ);

}  // namespace hl::content
