#pragma once
#include "engine/render/OffscreenSurface.h"

namespace hl::bench {

// The benches' one offscreen GLES surface, made at 540x960 on first use with the UI
// renderer attached (benches resize it); null, with a line on stderr, where no GLES 3
// context can be made.
OffscreenSurface* SharedSurface();

}  // namespace hl::bench
