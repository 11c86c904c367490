#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace hl {

// Where a camera is and where it looks.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
};

// One view of the camera rig. Switching views is enabling and disabling their
// objects or components: the brain (CameraBrain) shows the live one, the active,
// enabled camera with the highest priority (ties: the one enabled most recently),
// and blends to a new live one. Each frame a view computes its pose in stages:
//   body   position: follow's position + followOffset (world axes), else its own position;
//   aim    rotation: towards lookAt's position + lookAtOffset, else its own rotation;
// and after each stage its CameraExtensions may change the pose (see CameraExtension).
// The computed pose is written back to the view's own Transform.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<GameObject> follow;          // null: the view stays where its object is
    glm::vec3 followOffset{0.0f};    // world units from the follow target
    Ref<GameObject> lookAt;          // null: the view keeps its object's rotation
    glm::vec3 lookAtOffset{0.0f};    // world units from the aim target
    float fieldOfView = 60.0f;       // vertical, degrees (perspective cameras)

    // Runs the stages for this frame (`deltaTime` game seconds) and returns the pose.
    CameraPose UpdatePose(float deltaTime);
    const CameraPose& pose() const { return pose_; }  // the last computed pose
    uint64_t enableOrder() const { return enableOrder_; }  // rises each time a view is enabled

    void OnEnable() override;

private:
    CameraPose pose_;
    uint64_t enableOrder_ = 0;
};

}  // namespace hl
