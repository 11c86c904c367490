#pragma once
#include "content/StageHud.h"

class DressingStageController;

namespace hl::content {

// The dressing stage's screen layer: the shared heads-up (StageHud) and its cover, then
// the room's two buttons on a screen canvas "DressingHud" drawn below the stage HUD (so
// the transition cover passes over them), each in a dock scaled so that the room's
// slide positions (anchored X 7.7 in view, 223 out) are screen-sized:
//   "DoneDock" > "doneBtn"         bottom right; UIController::GoPartThree; ui.doneBtn
//   "ShuffleDock" > "shuffleBtn"   bottom left; Part2Controller::Shuffle; ui.shuffleBtn, room.shuffleBtn
// Both start out of view.
StageHud BuildDressingHud(DressingStageController& room);

// The share of the screen's height, from its bottom up, that the room's buttons take on the
// screen as it is now: the room's view keeps the models above it.
float DressingButtonsShare();

}  // namespace hl::content
