#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/ShapeBatch.h"
#include "engine/ui/UiEventSystem.h"

namespace hl {

class Canvas;

// Draws the UI: world canvases with each camera's transparent things, screen
// canvases over the frame in sorting order. Add one to the renderer (Attach).
// Its lists and batches are kept from frame to frame, so a frame's UI allocates
// nothing once the busiest frame so far has been drawn.
class UiRenderer : public RenderExtension {
public:
    static void Attach(Renderer& renderer);

    void CollectTransparent(const Camera& camera, std::vector<TransparentDraw>& out) override;
    void DrawOverlay(Renderer& renderer, int width, int height) override;

private:
    // A world canvas's quads, drawn in its camera's transparent pass.
    struct WorldBatch {
        ShapeBatch batch;
        glm::mat4 viewProjection{1.0f};
    };

    void Fill(ShapeBatch& batch, Canvas& canvas);
    WorldBatch& NextWorldBatch();  // cleared; valid until the frame's overlay is drawn

    std::vector<Canvas*> canvases_;
    std::vector<UiEventSystem::Item> items_;
    std::vector<std::unique_ptr<WorldBatch>> worldBatches_;  // in use this frame: the first worldBatchesUsed_
    size_t worldBatchesUsed_ = 0;
    ShapeBatch overlay_;
};

}  // namespace hl
