/*
 * Replaces the global operator new and delete with versions built on malloc and free that keep
 * running totals. Each successful allocation passes through CountIn, which adds to the count and
 * live bytes and lifts the peak; each delete passes through Free, which subtracts. HeapCounter's
 * methods read those shared totals. Under AddressSanitizer the replacements are left out and the
 * totals stay at zero.
 */
#include "engine/runtime/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEMLINE_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test sits in an #if of its own because a preprocessor without __has_feature could not parse
// it, even behind a defined() check on the same line.
#define HEMLINE_COUNT_HEAP 0
#endif
#endif
#ifndef HEMLINE_COUNT_HEAP
#define HEMLINE_COUNT_HEAP 1
#endif

namespace {

// Relaxed atomics: the audio thread and the driver's threads allocate too; only totals matter.
std::atomic<int64_t> gAllocations{0};
// Constant-initialised, so a static constructor that allocates early already finds the totals
// ready.
std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};

#if HEMLINE_COUNT_HEAP

// Counts the usable size, not the requested one: Free has only the pointer and must subtract the
// same figure.
void CountIn(void* p) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t live = gLiveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = gPeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak. If live is 900, peak was read as 800 and another thread
    // stores 950, the retry sees 950 and stops, so a higher peak is never lowered.
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// Out of line, so the compiler does not pair the replaced operators with malloc and free and warn.
[[gnu::noinline]] void* CountedAlloc(std::size_t size) {
    // malloc(0) may return null, which the callers would take for exhausted memory.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) CountIn(p);
    return p;
}

[[gnu::noinline]] void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc may require: 100 bytes
    // at 64 become 163 / 64 × 64 = 128.
    void* p = std::aligned_alloc(a, ((size == 0 ? 1 : size) + a - 1) / a * a);
    if (p) CountIn(p);
    return p;
}

[[gnu::noinline]] void Free(void* p) noexcept {
    if (p == nullptr) return;
    // Must come before free, after which the block can no longer be asked for its size.
    gLiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

#endif

}  // namespace

namespace hl {

bool HeapCounter::counting() { return HEMLINE_COUNT_HEAP != 0; }
int64_t HeapCounter::allocations() { return gAllocations.load(std::memory_order_relaxed); }
int64_t HeapCounter::liveBytes() { return gLiveBytes.load(std::memory_order_relaxed); }
int64_t HeapCounter::peakBytes() { return gPeakBytes.load(std::memory_order_relaxed); }
void HeapCounter::ResetPeak() { gPeakBytes.store(gLiveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace hl

#if HEMLINE_COUNT_HEAP

void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array counts as one allocation.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, align);
}
// Every delete form ends in Free, since free accepts blocks from both malloc and aligned_alloc;
// the size and alignment arguments are not needed.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

#endif
