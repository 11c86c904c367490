#include "game/dressing/DressingStageController.h"

#include "engine/runtime/World.h"

void Part2Controller::Awake() { ClaimInstance(); }
