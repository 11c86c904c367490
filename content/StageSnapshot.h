#pragma once

namespace hl::content {

// Registers the snapshot's "ui" (the HUD's label texts; which of the tap-to-start
// prompt, upgrade buttons, failed panel and transition cover are shown, with the
// cover's anchored X; on the runway the reward panel's fade, multiplier, needle angle
// and buttons) and "registry" (the run's cash and every hired model's forClothesId
// lists) for this scene. Stage builders call it; registering again replaces.
void RegisterStageSnapshot();
// Registers the run scene's "track": every gate model with her price,
// whether she is shown or a single gate, her local X and her forClothesId lists.
void RegisterTrackSnapshot();

}  // namespace hl::content
