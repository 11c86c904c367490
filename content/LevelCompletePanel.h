#pragma once
#include "engine/runtime/Transform.h"

class UIController;

namespace hl::content {

// The runway's level-complete panel on the HUD canvas, the UIController's
// `levelCompleted`:
//   "LevelCompleted"        LevelCompleted with its fade group (alpha 0, faded in after the jury)
//     "txt"                 the jury's diamonds, with "CoinAnimator" and its coins beside it
//     "Multiplier"          AnimatedMultiplier and the dial's fade group: eight zone wedges,
//                           their captions, the needle "arrow" (starting at 44°) and "txtTotal"
//     "claimButton"         the video claim (RewardedWatch)
//     "collectButton"       the plain collect (Next), scale 0 until it opens
// The panel stays active at alpha 0 from the start, so the dial's first frame reads the
// remote sweep time and ease before the jury opens it; at alpha 0 it takes no clicks.
void BuildLevelCompletePanel(UIController& ui, Transform& canvas);

}  // namespace hl::content
