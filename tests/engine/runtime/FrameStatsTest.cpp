#include <gtest/gtest.h>

#include <sstream>

#include "engine/runtime/FrameStats.h"

namespace hl {
namespace {

using Distribution = FrameStats::Distribution;

// Counts below 256 units are read back exactly; the median and p95 are the samples' own.
TEST(FrameStatsDistribution, SmallCountsReadBackExactly) {
    Distribution counts(1.0);
    for (int v = 1; v <= 100; ++v) counts.Add(v);
    EXPECT_EQ(counts.Percentile(0.5), 50.0);
    EXPECT_EQ(counts.Percentile(0.95), 95.0);
    EXPECT_EQ(counts.max(), 100.0);
    EXPECT_DOUBLE_EQ(counts.mean(), 50.5);
}

struct LargeCase {
    double value;  // seconds, far past the exact range
};
class FrameStatsLargeValues : public ::testing::TestWithParam<LargeCase> {};

// Past the exact range a value is read to within 1 %, never above the largest sample.
TEST_P(FrameStatsLargeValues, ReadWithinOnePercent) {
    Distribution times(1e-7);
    for (int i = 0; i < 9; ++i) times.Add(GetParam().value);
    times.Add(GetParam().value * 10);
    EXPECT_NEAR(times.Percentile(0.5), GetParam().value, GetParam().value * 0.01);
    EXPECT_EQ(times.max(), GetParam().value * 10);
    EXPECT_LE(times.Percentile(1.0), times.max());
}
INSTANTIATE_TEST_SUITE_P(Seconds, FrameStatsLargeValues,
                         ::testing::Values(LargeCase{30e-6}, LargeCase{1.7e-4}, LargeCase{0.016}, LargeCase{2.5}));

TEST(FrameStatsDistribution, NoSamplesReadAsZero) {
    const Distribution empty(1.0);
    EXPECT_EQ(empty.Percentile(0.5), 0.0);
    EXPECT_EQ(empty.mean(), 0.0);
}

// Rows keep the frame's order even when a phase first runs in a later frame.
TEST(FrameStats, APhaseFirstSeenLaterTakesItsPlaceInTheFrame) {
    FrameStats& stats = FrameStats::Get();
    stats.Clear();
    stats.Enable();
    const auto tick = std::chrono::microseconds(5);
    stats.BeginFrame();
    stats.AddTime("first", tick);
    stats.AddTime("last", tick);
    stats.EndFrame();
    stats.BeginFrame();
    stats.AddTime("first", tick);
    stats.AddTime("between", tick);
    stats.AddTime("last", tick);
    stats.EndFrame();
    std::ostringstream out;
    stats.Print(out);
    stats.Clear();
    const std::string table = out.str();
    ASSERT_NE(table.find("over 2 frames"), std::string::npos) << table;
    EXPECT_LT(table.find("first"), table.find("between"));
    EXPECT_LT(table.find("between"), table.find("last"));
}

}  // namespace
}  // namespace hl
