#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace hl {

// Sorts `items` by `less`, keeping the order of equal items, like std::stable_sort but with
// `scratch` as the merge buffer (std::stable_sort takes a fresh one each call). Both vectors
// are kept by the caller, so a sort of no more items than before allocates nothing; on return
// `items` holds the sorted items (the two may have swapped storage) and `scratch` is spare.
// Runs of kRun items are insertion-sorted, then merged pairwise, ping-ponging between the two.
template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
    constexpr size_t kRun = 16;
    const size_t n = items.size();
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(n, lo + kRun);
        for (size_t i = lo + 1; i < hi; ++i) {
            T item = std::move(items[i]);
            size_t j = i;
            for (; j > lo && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
            items[j] = std::move(item);
        }
    }
    if (n <= kRun) return;
    scratch.resize(n);
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            size_t a = lo, b = mid, out = lo;
            // An item of the right run goes first only if strictly less: equal items keep their order.
            while (a < mid && b < hi) scratch[out++] = less(items[b], items[a]) ? std::move(items[b++]) : std::move(items[a++]);
            while (a < mid) scratch[out++] = std::move(items[a++]);
            while (b < hi) scratch[out++] = std::move(items[b++]);
        }
        items.swap(scratch);
    }
}

}  // namespace hl
