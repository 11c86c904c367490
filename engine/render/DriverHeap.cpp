#include "engine/render/DriverHeap.h"

#include <malloc.h>

namespace hl {
namespace {

constexpr int kMmapThreshold = 32 << 20;   // blocks below this come from the heap (the largest value glibc takes)
constexpr int kTrimThreshold = 256 << 20;  // free memory at the heap's top kept up to this much

}  // namespace

void KeepDriverHeapMapped() {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

}  // namespace hl
