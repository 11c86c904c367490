#pragma once

class UIController;

namespace hl::content {

// A stage scene's screen layer: a screen canvas "HUD" with the UIController and
//   "CashUi" > "txtMoney"   the cash label (the runner's totalDolarUiParent), top left
//   "txtLevel"              "Level N", top centre
//   "DiamondUi" > "diamondTxt", icon "imgDiamondBar", top right
//   "Transition"            the cover, created last so it lies over everything, placed covering
// and in the run stage also
//   "tutorial", "tapToStart"                          the prompt (hidden until the intro ends)
//   "upgradeStartingCoin", "upgradePassiveIncome"     UpgradeButtons with their fade groups
//   "FailedPanel" > "retryButton"                     hidden until a failure
// The controller and the buttons are created in that order: the controller's start
// credits passive income before the buttons lay out their prices.
UIController& BuildStageHud(bool runStage);
// The runway stage's screen layer: the heads-up labels, the level-complete panel
// (content/LevelCompletePanel.h) and the cover over them.
UIController& BuildRunwayHud();

}  // namespace hl::content
