#pragma once
#include <cstdint>

namespace hl::bench {

// Heap allocations made through operator new in this process so far. The bench
// binary replaces the global allocation operators to count them.
int64_t AllocationCount();

}  // namespace hl::bench
