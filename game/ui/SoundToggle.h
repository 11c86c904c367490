#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

// The on-screen sound switch: a press mutes or unmutes (kept in the save, as the M
// key does), and the slash across it shows while sound is off, whoever switched it.
class SoundToggle : public hl::Component {
public:
    hl::Ref<hl::GameObject> slash;  // shown while muted

    void Toggle();

    void Start() override { ShowState(); }
    void LateUpdate() override { ShowState(); }

private:
    void ShowState();
};
