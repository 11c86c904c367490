/*
 * Draws canvases through the renderer in two stages. World canvases become entries in each
 * camera's transparent list, with their shapes kept in pooled batches until those entries run;
 * screen canvases are then filled and drawn one by one over the finished image. DrawOverlay also
 * frees the pool, so it must come after the frame's transparent passes.
 */
#include "engine/ui/UiRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace hl {

void UiRenderer::Attach(Renderer& renderer) { renderer.AddExtension(std::make_unique<UiRenderer>()); }

void UiRenderer::Fill(ShapeBatch& batch, Canvas& canvas) {
    batch.Clear();
    UiEventSystem::Collect(canvas, items_);
    for (const UiEventSystem::Item& item : items_)
        if (item.tint.a > 0.0f) item.graphic->Draw(batch, item.drawWorld, item.tint);
}

// Queued draws hold pointers to these batches, so each lives in its own allocation and stays put
// when the list grows.
UiRenderer::WorldBatch& UiRenderer::NextWorldBatch() {
    if (worldBatchesUsed_ == worldBatches_.size()) worldBatches_.push_back(std::make_unique<WorldBatch>());
    WorldBatch& next = *worldBatches_[worldBatchesUsed_++];
    next.batch.Clear();
    return next;
}

void UiRenderer::CollectTransparent(const Camera& camera, std::vector<TransparentDraw>& out) {
    const glm::mat4 view = camera.worldToCameraMatrix();
    UiEventSystem::RootCanvases(false, canvases_);
    for (Canvas* canvas : canvases_) {
        WorldBatch& world = NextWorldBatch();
        Fill(world.batch, *canvas);
        if (world.batch.empty()) {
            // Nothing points at an empty batch yet, so the next canvas can take it.
            --worldBatchesUsed_;
            continue;
        }
        world.viewProjection = camera.projectionMatrix() * view;
        // The whole canvas sorts by one depth, that of its Transform's position in camera space.
        const float distance = (view * glm::vec4(canvas->transform().position(), 1.0f)).z;
        const WorldBatch* drawn = &world;  // one pointer: the draw's function keeps it without allocating
        out.push_back(TransparentDraw{distance, [drawn](Renderer& r) {
            r.DrawShapes(drawn->batch, drawn->viewProjection, true);
        }});
    }
}

void UiRenderer::DrawOverlay(Renderer& renderer, int width, int height) {
    worldBatchesUsed_ = 0;  // the frame's transparent passes are drawn
    // Maps canvas world positions, which are screen pixels, straight to the screen with y = 0 at
    // the bottom.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f,
                                        1000.0f);
    UiEventSystem::RootCanvases(true, canvases_);
    for (Canvas* canvas : canvases_) {
        // One batch serves all screen canvases, so each must be drawn before the next fill clears
        // it.
        Fill(overlay_, *canvas);
        renderer.DrawShapes(overlay_, pixels, false);
    }
}

}  // namespace hl
