/*
 * Overwrites only x once the Body stage has placed the camera, keeping y and z.
 */
#include "game/run/LockCameraX.h"

void LockCameraX::PostPipelineStage(hl::VirtualCamera& /*camera*/, Stage stage, hl::CameraPose& pose,
                                    float /*deltaTime*/) {
    if (stage == Stage::Body) pose.position.x = m_XPosition;
}
