#pragma once
#include "content/RunHud.h"

class FashionDesigner;
class RunFeedback;

namespace hl::content {

// "RunFeedback", what the run shows when its rules act, wired to the HUD's effects
// layer and flash, the cash label, a shake on the runner's running view, a hire
// burst and confetti over the finish arch standing at `archZ`.
RunFeedback& BuildRunFeedback(const RunHud& hud, FashionDesigner& runner, float archZ);

}  // namespace hl::content
