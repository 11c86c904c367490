/*
 * Fills a ShapeBatch for each root canvas from UiEventSystem's item list and hands it to the
 * Renderer. World canvases become deferred draws among a camera's transparent ones, while screen
 * canvases are drawn at once in sorting order, so later ones cover earlier ones.
 */
#include "engine/ui/UiRenderer.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/ShapeBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/UiEventSystem.h"

namespace hl {
namespace {

void Fill(ShapeBatch& batch, Canvas& canvas) {
    for (const UiEventSystem::Item& item : UiEventSystem::Collect(canvas))
        if (item.tint.a > 0.0f) item.graphic->Draw(batch, item.drawWorld, item.tint);
}

}  // namespace

void UiRenderer::Attach(Renderer& renderer) { renderer.AddExtension(std::make_unique<UiRenderer>()); }

void UiRenderer::CollectTransparent(const Camera& camera, std::vector<TransparentDraw>& out) {
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix() * view;
    for (Canvas* canvas : UiEventSystem::RootCanvases(false)) {
        // The draw runs after this function returns, so the lambda shares ownership of the batch
        // and copies the matrix.
        auto batch = std::make_shared<ShapeBatch>();
        Fill(*batch, *canvas);
        if (batch->empty()) continue;
        // A single depth, taken at the canvas object's position, stands for the whole canvas.
        const float distance = (view * glm::vec4(canvas->transform().position(), 1.0f)).z;
        out.push_back(TransparentDraw{distance, [batch, viewProjection](Renderer& r) {
            r.DrawShapes(*batch, viewProjection, true);
        }});
    }
}

void UiRenderer::DrawOverlay(Renderer& renderer, int width, int height) {
    // One unit is one pixel, with the origin at the bottom left and y upwards: at width 1920, x =
    // 960 lands in the middle.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f,
                                        1000.0f);
    for (Canvas* canvas : UiEventSystem::RootCanvases(true)) {
        ShapeBatch batch;
        Fill(batch, *canvas);
        renderer.DrawShapes(batch, pixels, false);
    }
}

}  // namespace hl
