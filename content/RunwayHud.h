#pragma once
#include "content/StageHud.h"

namespace hl::content {

// The runway stage's screen layer: the shared heads-up (StageHud), the level-complete
// panel (content/LevelCompletePanel.h) and "Transition", the cover, last.
StageHud BuildRunwayHud();

}  // namespace hl::content
