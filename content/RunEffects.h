#pragma once
#include "content/RunHud.h"

class RunFeedback;

namespace hl::content {

// "RunFeedback", what the run shows when its rules act, wired to the HUD's effects
// layer and flash, the cash label, a shake on `runningView` (the runner's view while
// she runs), a hire burst and confetti over the finish arch standing at `archZ`.
RunFeedback& BuildRunFeedback(const RunHud& hud, GameObject& runningView, float archZ);

}  // namespace hl::content
