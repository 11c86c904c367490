#pragma once
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

class AnotherModel;

// Shows the first slot models of the room at a drawn pose speed. Nothing in the
// game's flow calls it; it is there for scenes that want the row filled without a run.
class DressingRoomHandler : public hl::Component, public hl::LastCreated<DressingRoomHandler> {
public:

    std::vector<hl::Ref<AnotherModel>> anotherModels;  // the room's slots in order

    // Shows slot models 0 to count − 1 (as many as there are) at a playback speed in [0.6, 1.0].
    void OpenModels(int count);

    void Awake() override;
};
