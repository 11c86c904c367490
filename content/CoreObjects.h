#pragma once
#include "engine/runtime/GameObject.h"

namespace hl::content {

// A stage scene's session object: a "GameManager" object with its component. Also
// registers the snapshot's "gameManager" (run flags and process-wide settings) and
// "currentDiamond" sections.
GameObject& BuildGameManager();
// The persisting remote-tuning accessor; the boot scene brings it up before the
// first stage. A second copy removes itself on wake.
GameObject& BuildRemoteHandler();

}  // namespace hl::content
