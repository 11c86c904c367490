#pragma once
#include "engine/render/Renderer.h"

namespace hl {

// Draws the UI: world canvases with each camera's transparent things, screen
// canvases over the frame in sorting order. Add one to the renderer (Attach).
class UiRenderer : public RenderExtension {
public:
    static void Attach(Renderer& renderer);

    void CollectTransparent(const Camera& camera, std::vector<TransparentDraw>& out) override;
    void DrawOverlay(Renderer& renderer, int width, int height) override;
};

}  // namespace hl
