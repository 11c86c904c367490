/*
 * Makes the benches' shared surface on the first call; a failed attempt stays null and is not
 * retried.
 */
#include "bench/BenchSurface.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/ui/UiRenderer.h"

namespace hl::bench {

OffscreenSurface* SharedSurface() {
    static std::unique_ptr<OffscreenSurface> surface = [] {
        std::string error;
        auto s = OffscreenSurface::Create(540, 960, &error);
        if (!s) std::fprintf(stderr, "bench: %s\n", error.c_str());
        else UiRenderer::Attach(s->renderer());
        return s;
    }();
    // The static keeps ownership, so callers must not delete it.
    return surface.get();
}

}  // namespace hl::bench
