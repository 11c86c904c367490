#include "game/services/ResoScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Blit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Rounding.h"

namespace hl {
namespace {
constexpr int kDepthBits = 24;
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, [] { ResoScaler::SetCommandLineScale(0.0f); });
}  // namespace

float ResoScaler::commandLineScale_ = 0.0f;

glm::ivec2 ResoScaler::TargetSize(int screenWidth, int screenHeight, float scale) {
    // A zero, negative or NaN scale would ask for an impossible target; draw at full size instead.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    // Divided in single precision, as the scale is stored: 540 / 1.6 is then the 337.5 it means, not 337.49999.
    const int w = RoundToInt(static_cast<float>(screenWidth) / scale);
    const int h = RoundToInt(static_cast<float>(screenHeight) / scale);
    return {std::max(1, w), std::max(1, h)};
}

void ResoScaler::Awake() {
    if (commandLineScale_ > 0.0f) scale = commandLineScale_;
}

void ResoScaler::OnPreRender(Camera& camera) {
    const glm::ivec2 size = TargetSize(Screen::width(), Screen::height(), scale);
    if (size == glm::ivec2(Screen::width(), Screen::height())) return;  // full size: no copy, straight to the screen
    rt = RenderTargetPool::Get(size.x, size.y, kDepthBits);
    camera.targetTexture = rt;
}

void ResoScaler::OnPostRender(Camera& camera) { camera.targetTexture = nullptr; }

void ResoScaler::OnRenderImage(RenderTarget& src, RenderTarget* dst) {
    src.filterMode = filterMode;
    Blit(src, dst);
    RenderTargetPool::Release(rt);
    rt = nullptr;
}

}  // namespace hl
