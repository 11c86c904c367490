#pragma once

namespace hl {

class RenderTarget;

// Post-processing copy: draws `src` stretched over all of `dst` (null: the screen),
// sampled with src.filterMode. Needs the renderer of the current frame; with no
// renderer (headless runs) it only counts the call.
void Blit(RenderTarget& src, RenderTarget* dst);

// Blits since start (tests check that an effect copied its image).
int BlitCount();

}  // namespace hl
