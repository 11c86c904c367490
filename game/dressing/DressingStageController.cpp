#include "game/dressing/DressingStageController.h"

#include "engine/runtime/World.h"

void Part2Controller::Awake() { instance = hl::Ref<Part2Controller>(this); }

void Part2Controller::OnDestroy() { hl::ReleaseInstance(instance, *this); }
