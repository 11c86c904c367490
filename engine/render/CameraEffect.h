#pragma once
#include "engine/runtime/Component.h"

namespace hl {

class Camera;
class RenderTarget;

// A component on a camera's object that takes part in that camera's drawing.
// For each camera, each frame, the renderer calls on its active, enabled effects:
//   OnPreRender    before the camera draws (may set camera.targetTexture);
//   the camera draws into its targetTexture (null: the screen);
//   OnPostRender   after it has drawn;
//   OnRenderImage  if wantsImage(): with the image the camera drew and where the
//                  final image goes (null: the screen). The effect must copy src
//                  to dst (see Blit); a camera that drew to the screen while an
//                  effect wants its image draws into a pooled target instead.
class CameraEffect : public Component {
public:
    virtual void OnPreRender(Camera& /*camera*/) {}
    virtual void OnPostRender(Camera& /*camera*/) {}
    virtual bool wantsImage() const { return false; }
    virtual void OnRenderImage(RenderTarget& /*src*/, RenderTarget* /*dst*/) {}
};

}  // namespace hl
