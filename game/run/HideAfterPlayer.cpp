#include "game/run/HideAfterPlayer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/run/FashionDesigner.h"

namespace {

// Every slot of the renderer fades its own copy, so the other gates keep their colour.
void FadeMaterials(hl::MeshRenderer& renderer) {
    hl::MeshRenderer* r = &renderer;
    for (size_t slot = 0; slot < renderer.sharedMaterials().size(); ++slot) {
        // Looked up on every step: the renderer may swap its materials meanwhile.
        hl::tween::Alpha(
            renderer, [r, slot] { return r->material(slot) ? r->material(slot)->color : glm::vec4(0.0f); },
            [r, slot](const glm::vec4& c) {
                if (hl::Material* m = r->material(slot)) m->color = c;
            },
            HideAfterPlayer::kFadedAlpha, HideAfterPlayer::kFadeSeconds);
    }
}

}  // namespace

template <class Visit> void HideAfterPlayer::ForEachRenderer(Visit&& visit) {
    if (hl::MeshRenderer* d = door.get()) visit(*d);
    for (const hl::Ref<hl::MeshRenderer>& tag : tagPrizeList)
        if (hl::MeshRenderer* t = tag.get()) visit(*t);
}

// Each renderer takes its own copies here, at the stage's set-up, so the fade itself allocates nothing.
void HideAfterPlayer::Start() {
    ForEachRenderer([](hl::MeshRenderer& r) {
        for (size_t slot = 0; slot < r.sharedMaterials().size(); ++slot) r.material(slot);
    });
}

void HideAfterPlayer::Update() {
    const FashionDesigner* runner = FashionDesigner::instance.get();
    if (notAgain || runner == nullptr) return;
    if (transform().position().z < runner->transform().position().z + offset) {
        Fade();
        notAgain = true;
    }
}

void HideAfterPlayer::Fade() {
    ForEachRenderer(FadeMaterials);
    if (hl::Text* label = txt.get())
        hl::tween::Fade(*label, kFadedAlpha, kFadeSeconds);
}
