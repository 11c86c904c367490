// Cost of one full frame of a run-stage-like scene (scenery, props, shadow blobs,
// a HUD) drawn offscreen, at phone sizes and resolution scales. The target is 60
// frames per second at 540x960, scale 1, on two cores: run with LP_NUM_THREADS=2
// to give Mesa's software renderer two threads.
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "content/PropMeshes.h"
#include "content/RunEnvironment.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "bench/BenchSurface.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ResoScaler.h"

namespace hl {
namespace {

constexpr int kWarmUpFrames = 5;

void Prop(const content::PropLook& look, const glm::vec3& at) {
    GameObject& prop = GameObject::Create("Prop");
    prop.transform().SetPosition(at);
    content::DrawLook(prop, look).castShadowBlob = true;
}

GameObject& Element(Canvas& canvas, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& go = GameObject::Create("HudElement", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return go;
}

// Scenery, gates, notes, hazards and obstacles along the first stretch, and a HUD.
ResoScaler& BuildScene() {
    World::Get().Reset();
    content::BuildRunEnvironment();
    Camera& camera = content::BuildMainCamera();
    const content::PropLook note = content::MoneyNoteLook();
    const content::PropLook hazard = content::HazardLook();
    const content::PropLook gate = content::GateFrameLook();
    const content::PropLook obstacle = content::ObstacleLook();
    for (int i = 0; i < 8; ++i) {
        const float z = 6.0f + i * 9.0f;
        for (int k = 0; k < 3; ++k) Prop(note, {-0.8f + 0.8f * k, 0, z + k * 0.8f});
        Prop(hazard, {i % 2 ? 0.8f : -0.8f, 0, z + 4.0f});
        Prop(gate, {-1.1f, 0, z + 6.0f});
        Prop(gate, {1.1f, 0, z + 6.0f});
        Prop(obstacle, {i % 2 ? -0.9f : 0.9f, 0, z + 7.5f});
    }
    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    Element(canvas, {0, 1}, {40, -40}, {360, 110}).AddComponent<Image>().shape = Shape::RoundedRect;
    Element(canvas, {0, 1}, {50, -50}, {90, 90}).AddComponent<Image>().shape = Shape::Diamond;
    Element(canvas, {0, 1}, {160, -40}, {240, 110}).AddComponent<Text>().text = "1,250";
    Element(canvas, {0.5f, 1}, {0, -40}, {400, 100}).AddComponent<Text>().text = "LEVEL 7";
    Element(canvas, {1, 1}, {-40, -40}, {300, 110}).AddComponent<Text>().text = "$ 480";
    World::Get().Step(1.0f / 60.0f);
    return *camera.gameObject().GetComponent<ResoScaler>();
}

void BM_RunStageFrame(benchmark::State& state) {
    OffscreenSurface* surface = bench::SharedSurface();
    if (surface == nullptr) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    surface->Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ResoScaler& scaler = BuildScene();
    scaler.scale = static_cast<float>(state.range(2)) / 10.0f;
    for (int i = 0; i < kWarmUpFrames; ++i) surface->Render();  // uploads and Mesa's shader compiles
    glFinish();
    for (auto _ : state) {
        surface->Render();
        glFinish();  // the frame is done when the GPU (here: Mesa's threads) is
    }
    const Renderer::Stats& stats = surface->renderer().lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    World::Get().Reset();
}

// Arguments: width, height, scale × 10.
BENCHMARK(BM_RunStageFrame)
    ->Args({540, 960, 10})->Args({540, 960, 15})->Args({540, 960, 20})
    ->Args({1080, 1920, 10})->Args({1080, 1920, 15})->Args({1080, 1920, 20})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hl
