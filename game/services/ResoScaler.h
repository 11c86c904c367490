#pragma once
#include <glm/glm.hpp>

#include "engine/render/CameraEffect.h"
#include "engine/render/RenderTarget.h"

namespace hl {

// Draws its camera at a reduced resolution and stretches the image back over
// the screen: cheaper frames on weak phones.
class ResoScaler : public CameraEffect {
public:
    float scale = 1.0f;                            // divisor of the screen size; 1 full, 2 half width and height
    FilterMode filterMode = FilterMode::Bilinear;  // sampling of the stretch
    RenderTarget* rt = nullptr;                    // the reduced target while its frame is drawn

    // The reduced size: each side divided by `scale`, rounded half to even, at least 1
    // pixel. A scale that is not a positive number draws at the screen size.
    static glm::ivec2 TargetSize(int screenWidth, int screenHeight, float scale);
    // The `--render-scale` value, for the launch; 0 (the default) leaves each scaler's own scale.
    static void SetCommandLineScale(float value) { commandLineScale_ = value; }
    static float commandLineScale() { return commandLineScale_; }

    void Awake() override;
    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;
    bool wantsImage() const override { return rt != nullptr; }
    void OnRenderImage(RenderTarget& src, RenderTarget* dst) override;

private:
    static float commandLineScale_;  // defined beside its reset, so every user links the reset in
};

}  // namespace hl
