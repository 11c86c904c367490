#pragma once
#include "content/StageHud.h"

namespace hl::content {

// The run stage's screen layer: the shared heads-up (StageHud) and
//   "tutorial", "tapToStart" > "TapPill"              the prompt (hidden until the intro ends); the
//                                                     control fills the screen and takes a tap anywhere
//   "upgradeStartingCoin", "upgradePassiveIncome"     UpgradeButtons with their fade groups
//   "FailedPanel" > "Reason", "retryButton"           hidden until a failure; the reason says why
//   "Effects" > "Flash"                               the run's pop-ups and flying tags are drawn here,
//                                                     over the screens; the red hazard flash, clear
//   "Transition"                                      the cover, last
struct RunHud {
    StageHud stage;
    GameObject& effects;  // "Effects"
    Image& flash;         // "Flash"
};
RunHud BuildRunHud();

}  // namespace hl::content
