#include "game/run/FashionDesigner.h"

#include "engine/runtime/World.h"

void FashionDesigner::Awake() { instance = hl::Ref<FashionDesigner>(this); }

void FashionDesigner::OnDestroy() { hl::ReleaseInstance(instance, *this); }
