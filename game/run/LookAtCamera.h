#pragma once
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class Camera;
}

// A billboard: every frame its forward axis turns to the main camera, world up kept up.
class LookAtCamera : public hl::Component {
public:
    void Update() override;

private:
    // The main camera is looked up again only once it is gone or switched off: the
    // lookup walks the whole scene, and a track holds many billboards.
    hl::Ref<hl::Camera> camera_;
};
