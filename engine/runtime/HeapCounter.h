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
    static void ResetPeak();         // peak := live (both peaks), to measure the peak of a stretch

    // Puts the blocks that code in [begin, end) makes and deletes down to that code's own
    // account (the GL driver's libraries: their heap is not the game's). Calls from any thread;
    // a range given again changes nothing. Blocks are put down to the code that called the
    // operator, so what such code gets or frees inside the C++ library's own functions counts
    // as the game's (a string's buffer, say): the game's figures are close, not exact.
    static void CountApart(const void* begin, const void* end);
    static bool countsApart();       // whether some code is counted apart
    static int64_t ownLiveBytes();   // live bytes less those of the code counted apart
    static int64_t ownPeakBytes();   // the most of those since start or the last ResetPeak
};

}  // namespace hl
