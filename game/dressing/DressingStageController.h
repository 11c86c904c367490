#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

// The dressing-room controller; its presence is what tells garments they are in the
// dressing stage. The room's opening steps, reshuffle and hand-over build on it.
// The class keeps the name the other stages look it up by; the file is named for its role.
class Part2Controller : public hl::Component, public hl::LastCreated<Part2Controller> {
public:

    void Awake() override;
};
