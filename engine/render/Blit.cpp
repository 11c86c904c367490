/*
 * Passes image copies on to the current renderer, counting each call before that check.
 */
#include "engine/render/Blit.h"

#include "engine/render/Renderer.h"

namespace hl {
namespace {
int blits = 0;
}

void Blit(RenderTarget& src, RenderTarget* dst) {
    ++blits;
    if (Renderer* r = Renderer::current()) r->Blit(src, dst);
}

int BlitCount() { return blits; }

}  // namespace hl
