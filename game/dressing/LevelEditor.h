#pragma once
#include "engine/runtime/Component.h"

// Gives a garment object, on its first frame, the uniform scale its `Clothes` asks for.
class LevelEditor : public hl::Component {
public:
    void Start() override;
};
