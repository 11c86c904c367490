/*
 * Flips the global mute, then touches the slash only when its active state disagrees.
 */
#include "game/ui/SoundToggle.h"

#include "game/core/Sfx.h"

void SoundToggle::Toggle() {
    Sfx::ToggleMute();
    ShowState();
}

void SoundToggle::ShowState() {
    hl::GameObject* mark = slash.get();
    if (mark != nullptr && mark->activeSelf() != Sfx::muted()) mark->SetActive(Sfx::muted());
}
