/*
 * Checks rounding of halves to the even neighbour and the conversion to int, including values an
 * int cannot hold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/runtime/Rounding.h"

namespace hl {
namespace {

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    };
    // Near 1e15 doubles are 0.125 apart, so the added half is exact and the tie goes to the even
    // 1e15.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},   {-1.5, -2}, {-2.5, -2}, {-3.5, -4},
        {2.4, 2},   {2.6, 3},   {-2.4, -2},  {-2.6, -3},  {0, 0},      {7, 7},     {-7, -7},   {1e15 + 0.5, 1e15},
        {2.5000001, 3}, {2.4999999, 2}, {1234567.5, 1234568},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(RoundingTest, RoundToIntSaturatesAndTreatsNanAsZero) {
    struct Case {
        double in;
        int32_t out;
    };
    // 2147483646.5 is a tie just inside the range: it goes to the even 2147483646 and not up to
    // INT32_MAX.
    const Case cases[] = {
        {2.5, 2},
        {-2.5, -2},
        {3e9, INT32_MAX},
        {-3e9, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::nan(""), 0},
        {2147483646.5, 2147483646},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace hl
