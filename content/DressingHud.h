#pragma once
#include "content/StageHud.h"

namespace hl::content {

// The dressing stage's screen layer: the shared heads-up (StageHud), then the cover.
StageHud BuildDressingHud();

}  // namespace hl::content
