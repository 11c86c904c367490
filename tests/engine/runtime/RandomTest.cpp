/*
 * Checks the ranges and repeatability of random draws, both from separate RandomStream objects and
 * from the shared Random. Exact end values are too rare to wait for in ordinary draws, so the
 * first test scans raw draws for the bit pattern it needs, then rebuilds the stream to stand just
 * before it. The other tests draw in bulk and check bounds, or compare sequences started from
 * equal and different seeds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <vector>

#include "engine/runtime/Random.h"

namespace hl {
namespace {

constexpr uint32_t kFloatBits = 0x7FFFFFu;  // the raw bits a float draw is made of

// Index of the first raw draw of a stream seeded with `seed` whose float bits equal `bits`.
std::optional<int> FirstDrawWithFloatBits(int32_t seed, uint32_t bits) {
    RandomStream stream(seed);
    // There are 2^23, about 8.4 million, patterns, so with evenly spread bits the limit allows
    // some 24 times the expected search.
    constexpr int kSearchLimit = 200'000'000;
    for (int i = 0; i < kSearchLimit; ++i)
        if ((stream.NextU32() & kFloatBits) == bits) return i;
    return std::nullopt;
}

// Uses up exactly `draws` raw values, so an index from the search above becomes the very next
// draw. Callers build a new stream for each check because drawing moves it on.
RandomStream SkippedTo(int32_t seed, int draws) {
    RandomStream stream(seed);
    for (int i = 0; i < draws; ++i) stream.NextU32();
    return stream;
}

TEST(RandomTest, FloatDrawReachesBothEnds) {
    const auto top = FirstDrawWithFloatBits(1, kFloatBits);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(SkippedTo(1, *top).Value(), 1.0f);
    EXPECT_EQ(SkippedTo(1, *top).Range(-3.0f, 7.5f), 7.5f);
    EXPECT_EQ(SkippedTo(1, *top).Range(0.1f, 0.3f), 0.3f) << "the upper end exactly, not a rounding of it";

    const auto bottom = FirstDrawWithFloatBits(1, 0);
    ASSERT_TRUE(bottom.has_value());
    EXPECT_EQ(SkippedTo(1, *bottom).Value(), 0.0f);
    EXPECT_EQ(SkippedTo(1, *bottom).Range(-3.0f, 7.5f), -3.0f);
}

TEST(RandomTest, FloatDrawsStayInsideTheirRange) {
    struct Case {
        float min, max;
    };
    // {5, 5} can give only 5, {2, -2} is reversed and is checked as -2 to 2, and the width of
    // {-1e-8f, 1} rounds to 1 in float.
    const Case cases[] = {{0, 1}, {-1, 1}, {0.1f, 0.3f}, {-1e-8f, 1}, {5, 5}, {1000, 1000.5f}, {2, -2}};
    RandomStream stream(7);
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        for (int i = 0; i < 100'000; ++i) {
            const float v = stream.Range(c.min, c.max);
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, IntegerDrawNeverGivesItsUpperEnd) {
    RandomStream stream(3);
    std::set<int> seen;
    for (int i = 0; i < 10'000; ++i) {
        const int v = stream.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // Also shows that each allowed value turns up, which the bounds alone would not.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(stream.Range(9, 10), 9);
    for (int i = 0; i < 1000; ++i) {
        const int v = stream.Range(-5, -2);
        ASSERT_GE(v, -5);
        ASSERT_LT(v, -2);
    }
}

TEST(RandomTest, EmptyAndReversedIntegerRanges) {
    RandomStream stream(11);
    EXPECT_EQ(stream.Range(4, 4), 4);
    for (int i = 0; i < 1000; ++i) {
        // The first argument can be drawn and the second cannot, as in a forward range, so the
        // results are 3, 4 and 5.
        const int v = stream.Range(5, 2);
        ASSERT_GT(v, 2) << "a reversed range gives (max, min]";
        ASSERT_LE(v, 5);
    }
    for (int i = 0; i < 1000; ++i) {
        // The width is 4294967295, which does not fit in an int, so a plain int subtraction would
        // overflow.
        const int v = stream.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, EmptyRangeDrawsNothing) {
    RandomStream a(5);
    RandomStream b(5);
    a.Range(8, 8);
    EXPECT_EQ(a.NextU32(), b.NextU32()) << "a draw from [a, a) leaves the sequence where it was";
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    auto draws = [](int32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // Integer arguments choose the integer overload and the next line the float one, so
            // the sequence mixes kinds of draws. Values below 1000 convert to float exactly.
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(0.0f, 1.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    const auto first = draws(4);
    EXPECT_EQ(draws(4), first);
    EXPECT_NE(draws(5), first);
    EXPECT_NE(draws(0), draws(1));
}

TEST(RandomTest, ALookStreamDoesNotDisturbTheSharedOne) {
    Random::InitState(9);
    // A separate stream with seed 9 predicts the shared one, so this also requires InitState and
    // the constructor to start the same sequence.
    const int expected = RandomStream(9).Range(0, 1'000'000);
    RandomStream particles(123);
    particles.Value();
    EXPECT_EQ(Random::Range(0, 1'000'000), expected);
}

}  // namespace
}  // namespace hl
