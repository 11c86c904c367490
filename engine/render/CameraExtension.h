#pragma once
#include "engine/render/VirtualCamera.h"

namespace hl {

// A hook on a virtual camera's object into its pose stages, e.g. pinning the
// camera's sideways position. Active, enabled extensions run in component order
// after each stage, every frame the view is computed.
class CameraExtension : public Component {
public:
    enum class Stage { Body, Aim, Finalize };  // after placing, after aiming, before the brain takes the pose

    virtual void PostPipelineStage(VirtualCamera& camera, Stage stage, CameraPose& pose, float deltaTime) = 0;
};

}  // namespace hl
