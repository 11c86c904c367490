/*
 * Pins down the engine's clock: tick counts start at year 1, run at ten million a second and
 * follow local time. The first case brackets a live reading between two samples of the system
 * clock; the offset case swaps in a fixed source so its sums are exact. The last two cover the
 * text form of a tick count, written as plain digits and read back strictly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/runtime/LocalClock.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ZoneScope.h"

namespace hl {
namespace {

class LocalClockTest : public test::FreshProcess {};

using test::ZoneScope;

TEST_F(LocalClockTest, TicksCountFromYearOneInLocalTime) {
    // In this notation the sign counts hours west of UTC, so minus three lies to the east and
    // local time runs ahead.
    const ZoneScope zone("XYZ-3");  // three hours east of UTC, no summer time
    // Read the clock the game reads: std::time() is the coarse clock and may lag it by a tick.
    const auto unixSeconds = [] { return static_cast<int64_t>(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())); };
    const int64_t before = unixSeconds();
    const int64_t ticks = LocalClock::NowTicks();
    const int64_t after = unixSeconds();
    // Taking off the 1970 tick count leaves seconds that compare directly with Unix time plus the
    // zone's 10800.
    const int64_t localSeconds = (ticks - LocalClock::kUnixEpochTicks) / LocalClock::kTicksPerSecond;
    constexpr int64_t kOffset = 3 * 3600;
    EXPECT_GE(localSeconds, before + kOffset);
    EXPECT_LE(localSeconds, after + kOffset);
}

TEST_F(LocalClockTest, UnixEpochIsTheKnownTickCount) {
    // 1970-01-01 is 719162 days after 0001-01-01.
    EXPECT_EQ(LocalClock::kUnixEpochTicks, int64_t{719162} * 86400 * LocalClock::kTicksPerSecond);
}

TEST_F(LocalClockTest, OffsetShiftsEveryReading) {
    LocalClock::SetSource([] { return int64_t{638'000'000'000'000'000}; });
    EXPECT_EQ(LocalClock::NowTicks(), 638'000'000'000'000'000);
    LocalClock::SetOffsetSeconds(3600.5);
    EXPECT_EQ(LocalClock::NowTicks(), 638'000'000'000'000'000 + 36'005'000'000);
    LocalClock::SetOffsetSeconds(-60);
    // A new offset replaces the last one: the result is 60 s below the source, not 3540.5 s above
    // it.
    EXPECT_EQ(LocalClock::NowTicks(), 638'000'000'000'000'000 - 600'000'000);
}

TEST_F(LocalClockTest, TickTextRoundTrips) {
    for (int64_t ticks : {int64_t{0}, int64_t{638'400'000'000'000'000}, INT64_MAX}) {
        const std::string text = LocalClock::Format(ticks);
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        EXPECT_EQ(LocalClock::Parse(text), ticks);
    }
    EXPECT_EQ(LocalClock::Format(638'400'000'000'000'000), "638400000000000000");
}

TEST_F(LocalClockTest, BadTickTextCountsAsAbsent) {
    // Among these, 9223372036854775808 is one more than INT64_MAX, so overflow must be refused
    // rather than wrapped or clamped.
    const char* bad[] = {"", " ", "-5", "+5", "12a", "a12", "1.5", "1e9", " 638400000000000000", "638400000000000000 ",
                         "9223372036854775808", "99999999999999999999999", "0x10", "６"};
    for (const char* text : bad) EXPECT_EQ(LocalClock::Parse(text), std::nullopt) << "\"" << text << "\"";
    EXPECT_EQ(LocalClock::Parse("007"), 7);
}

}  // namespace
}  // namespace hl
