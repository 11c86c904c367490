#pragma once
#include "engine/runtime/Component.h"

namespace hl::content {

// The boot scene's only behaviour: on its first frame it loads the run stage.
class BootLoader : public Component {
public:
    void Start() override;
};

}  // namespace hl::content
