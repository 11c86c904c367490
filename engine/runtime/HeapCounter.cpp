/*
 * Replaces the global operator new and delete with versions over malloc and free that keep running
 * totals in atomics. Each operator passes its return address down, so a block can also be put to a
 * separate account when the calling code lies in a range given to CountApart. Both directions
 * measure a block with malloc_usable_size, so what a delete takes off equals what the new put on.
 * The counters are constant-initialised, so allocations made by static constructors before main
 * are counted too.
 */
#include "engine/runtime/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEMLINE_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through the macro above. The test is
// nested because a preprocessor without __has_feature could not parse it on the same line as the
// defined check.
#define HEMLINE_COUNT_HEAP 0
#endif
#endif
#ifndef HEMLINE_COUNT_HEAP
#define HEMLINE_COUNT_HEAP 1
#endif

namespace {

// Relaxed atomics: the audio thread and the driver's threads allocate too; only totals matter.
std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};
std::atomic<int64_t> gApartLiveBytes{0};  // of the blocks code counted apart made and has not deleted
std::atomic<int64_t> gOwnPeakBytes{0};    // the most live bytes not counted apart

// Code that allocates on its own account: its blocks are counted apart. Written under the
// lock, an entry before the count that shows it; read without it.
struct CodeRange {
    uintptr_t begin = 0;
    uintptr_t end = 0;
};
constexpr int kMaxApartRanges = 64;
// A fixed array, because it is searched from inside operator new: a container that grew on the
// heap would call back into the operators being counted.
CodeRange gApartRanges[kMaxApartRanges];
std::atomic<int> gApartRangeCount{0};
std::mutex gApartLock;

#if HEMLINE_COUNT_HEAP

bool IsApart(const void* caller) {
    const auto at = reinterpret_cast<uintptr_t>(caller);
    // Pairs with the release store in CountApart: every entry below this count is fully written,
    // and entries are not changed or removed afterwards, so no lock is needed.
    const int count = gApartRangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (at >= gApartRanges[i].begin && at < gApartRanges[i].end) return true;
    return false;
}

void RaisePeak(std::atomic<int64_t>& peakBytes, int64_t live) {
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads `peak`. With a peak of 100 and 120 live, if another thread stores
    // 130 first, the retry sees 120 < 130 and stops without lowering it.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void CountIn(void* p, const void* caller) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t live = gLiveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    RaisePeak(gPeakBytes, live);
    // Adding to both totals leaves their difference alone: with 1000 live and 300 apart, a 64-byte
    // block from apart code gives 1064 - 364 = 700, so the game's own peak does not move.
    const int64_t apart = IsApart(caller) ? gApartLiveBytes.fetch_add(size, std::memory_order_relaxed) + size
                                          : gApartLiveBytes.load(std::memory_order_relaxed);
    RaisePeak(gOwnPeakBytes, live - apart);
}

// Out of line, so the compiler does not pair the replaced operators with malloc and free and warn.
// `caller` is where the operator was called from.
[[gnu::noinline]] void* CountedAlloc(std::size_t size, const void* caller) {
    // malloc(0) may return null, which would look like a failure, while operator new owes a
    // non-null pointer even for size 0.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) CountIn(p, caller);
    return p;
}

[[gnu::noinline]] void* CountedAlignedAlloc(std::size_t size, std::align_val_t align, const void* caller) {
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at alignment 64 become (100 + 63) / 64 * 64 = 128.
    void* p = std::aligned_alloc(a, ((size == 0 ? 1 : size) + a - 1) / a * a);
    if (p) CountIn(p, caller);
    return p;
}

[[gnu::noinline]] void Free(void* p, const void* caller) noexcept {
    if (p == nullptr) return;
    // The size must be read before std::free, after which the block may not be touched. Nothing is
    // stored with a block about its maker, so the account is chosen by the code that deletes it.
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    gLiveBytes.fetch_sub(size, std::memory_order_relaxed);
    if (IsApart(caller)) gApartLiveBytes.fetch_sub(size, std::memory_order_relaxed);
    std::free(p);
}

#endif

}  // namespace

namespace hl {

bool HeapCounter::counting() { return HEMLINE_COUNT_HEAP != 0; }
int64_t HeapCounter::allocations() { return gAllocations.load(std::memory_order_relaxed); }
int64_t HeapCounter::liveBytes() { return gLiveBytes.load(std::memory_order_relaxed); }
int64_t HeapCounter::peakBytes() { return gPeakBytes.load(std::memory_order_relaxed); }
int64_t HeapCounter::ownLiveBytes() { return liveBytes() - gApartLiveBytes.load(std::memory_order_relaxed); }
int64_t HeapCounter::ownPeakBytes() { return gOwnPeakBytes.load(std::memory_order_relaxed); }
bool HeapCounter::countsApart() { return gApartRangeCount.load(std::memory_order_acquire) > 0; }

void HeapCounter::ResetPeak() {
    // Both peaks restart from the bytes live now, not from 0, since a peak cannot be less than
    // what is already held.
    gPeakBytes.store(liveBytes(), std::memory_order_relaxed);
    gOwnPeakBytes.store(ownLiveBytes(), std::memory_order_relaxed);
}

void HeapCounter::CountApart(const void* begin, const void* end) {
    const std::lock_guard<std::mutex> hold(gApartLock);
    const CodeRange range{reinterpret_cast<uintptr_t>(begin), reinterpret_cast<uintptr_t>(end)};
    // Relaxed is enough here, because the count is written only under the lock held above.
    const int count = gApartRangeCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        if (gApartRanges[i].begin == range.begin && gApartRanges[i].end == range.end) return;
    // An empty or reversed range, or one more than the table's 64, is dropped without notice.
    if (count == kMaxApartRanges || range.begin >= range.end) return;
    gApartRanges[count] = range;
    gApartRangeCount.store(count + 1, std::memory_order_release);
}

}  // namespace hl

#if HEMLINE_COUNT_HEAP

// Each operator passes on its own caller, so that a block is put down to the code that asked for it.
#define HEMLINE_CALLER __builtin_return_address(0)

void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size, HEMLINE_CALLER)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size, HEMLINE_CALLER)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand the null of a failed allocation back to the caller, where the plain forms
// throw std::bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size, HEMLINE_CALLER); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size, HEMLINE_CALLER); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align, HEMLINE_CALLER)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align, HEMLINE_CALLER)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, align, HEMLINE_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, align, HEMLINE_CALLER);
}
// All forms of delete share Free: the size and alignment arguments are not needed, as
// malloc_usable_size finds the size and std::free also takes blocks from aligned_alloc.
void operator delete(void* p) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete[](void* p) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete(void* p, std::size_t) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete[](void* p, std::size_t) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p, HEMLINE_CALLER); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p, HEMLINE_CALLER); }

#undef HEMLINE_CALLER

#endif
