#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/StableSort.h"
#include "engine/runtime/HeapCounter.h"

namespace hl {
namespace {

struct Item {
    int key;
    int place;  // where it stood before the sort: equal keys must keep this order
    bool operator==(const Item&) const = default;
};

bool ByKey(const Item& a, const Item& b) { return a.key < b.key; }

// Items with few distinct keys (many ties), in a scrambled but repeatable order.
std::vector<Item> Scrambled(size_t n, int keys) {
    std::vector<Item> items;
    uint32_t state = 12345;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        items.push_back(Item{static_cast<int>((state >> 16) % static_cast<uint32_t>(keys)), static_cast<int>(i)});
    }
    return items;
}

// Agrees with std::stable_sort around the insertion runs' and the merge passes' edges, and a
// second sort of as many items reuses both vectors' storage.
TEST(StableSortTest, OrdersLikeTheStandardStableSortAndReusesItsBuffers) {
    struct Case {
        size_t size;
        int keys;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{15, 3}, Case{16, 3}, Case{17, 3}, Case{32, 2}, Case{33, 5},
                         Case{100, 4}, Case{257, 1}, Case{1000, 7}, Case{1000, 1000}}) {
        SCOPED_TRACE(::testing::Message() << c.size << " items, " << c.keys << " keys");
        std::vector<Item> expected = Scrambled(c.size, c.keys);
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        std::vector<Item> items = Scrambled(c.size, c.keys), scratch;
        StableSort(items, scratch, ByKey);
        EXPECT_EQ(items, expected);

        std::vector<Item> again = Scrambled(c.size, c.keys);
        std::copy(again.begin(), again.end(), items.begin());
        const int64_t before = HeapCounter::allocations();
        StableSort(items, scratch, ByKey);
        EXPECT_EQ(HeapCounter::allocations() - before, 0);
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
}  // namespace hl
