#pragma once
#include <cstdint>

namespace hl {

// The process's heap use through operator new and delete, which this module replaces
// so that frames can be checked for allocations and the game's heap measured. Memory
// that C libraries take with malloc (SQLite, SDL, the GL driver's C parts) is not seen.
// Sanitizer builds keep the sanitizer's own operators: there nothing is counted.
class HeapCounter {
public:
    static bool counting();          // false where the operators are not replaced; every figure then reads 0
    static int64_t allocations();    // operator new calls since the process started
    static int64_t liveBytes();      // usable bytes of the blocks not yet deleted
    static int64_t peakBytes();      // the most live bytes since start or the last ResetPeak
    static void ResetPeak();         // peak := live, to measure the peak of a stretch
};

}  // namespace hl
