#pragma once
#include "engine/runtime/GameObject.h"

// The stage scenes' session object: a "GameManager" object with its component.
hl::GameObject& BuildGameManager();
// The persisting remote-tuning accessor; the boot scene brings it up before the
// first stage. A second copy removes itself on wake.
hl::GameObject& BuildRemoteHandler();
