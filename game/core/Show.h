#pragma once
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

// Shows or hides an optional scene reference; a reference left unset does nothing.
inline void Show(const hl::Ref<hl::GameObject>& object, bool shown) {
    if (hl::GameObject* o = object.get()) o->SetActive(shown);
}
