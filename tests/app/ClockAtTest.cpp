/*
 * Checks how ClockAt turns a text into local-clock ticks and how it then drives LocalClock. Two
 * tests cover the parser, one with accepted forms and one with refused ones. A third starts the
 * clock inside the test process, steps the world by hand and stops it again. The last goes through
 * the program instead, running it twice and comparing the stamps left in the two saves.
 */
#include "app/ClockAt.h"

#include <gtest/gtest.h>

#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/ZoneScope.h"

namespace hl::app {
namespace {

constexpr int64_t kTicksPerSecond = LocalClock::kTicksPerSecond;
// 2026-01-01 09:30:00 as local-clock ticks (100 ns since 0001-01-01 00:00).
constexpr int64_t kNewYearMorning = 639'028'566'000'000'000;

using test::ZoneScope;

class ClockAtTest : public test::FreshProcess {};

TEST_F(ClockAtTest, ReadsIsoTimesAndUnixSeconds) {
    // A fixed zone keeps the expected ticks independent of the machine. With local time two hours
    // behind UTC, 09:30+01:00 is 08:30 UTC and 06:30 here, three hours less, while 09:30-02:00
    // already is local time.
    const ZoneScope zone("UTC+2");  // POSIX: two hours behind UTC
    const int64_t twoHours = 2 * 3600 * kTicksPerSecond;
    const std::pair<const char*, int64_t> cases[] = {
        {"2026-01-01T09:30:00", kNewYearMorning},             // local as written
        {"2026-01-01T09:30", kNewYearMorning},
        {"2026-01-01", kNewYearMorning - (9 * 3600 + 1800) * kTicksPerSecond},
        {"2026-01-01T09:30:00Z", kNewYearMorning - twoHours},  // 09:30 UTC is 07:30 here
        {"2026-01-01T09:30:00+01:00", kNewYearMorning - 3 * 3600 * kTicksPerSecond},
        {"2026-01-01T09:30:00-02:00", kNewYearMorning},
        {"1767259800", kNewYearMorning - twoHours},  // 2026-01-01T09:30:00Z
        {"0", LocalClock::kUnixEpochTicks - twoHours},
        {"2024-02-29T00:00:00", 638'447'616'000'000'000},
    };
    for (const auto& [text, ticks] : cases) EXPECT_EQ(ClockAt::ParseTicks(text), ticks) << text;
}

TEST_F(ClockAtTest, RefusesAnythingElse) {
    // 2025-02-29 is refused because 2025 is no leap year, though 2024-02-29 passes above. The
    // twenty-digit number does not fit in 64 bits.
    for (const char* text : {"", "soon", "2026-13-01", "2026-02-30", "2025-02-29", "2026-01-01T24:00", "2026-01-01T09:60",
                             "2026-01-01 09:30", "2026-01-01T09:30:00+1", "2026-01-01T09:30:00Zjunk", "0000-01-01",
                             "1.5", "1e9", "99999999999999999999", "253402300800", "-62135596801", "+5"})
        EXPECT_FALSE(ClockAt::ParseTicks(text).has_value()) << text;
}

TEST_F(ClockAtTest, TheClockRunsWithUnscaledGameTimeOnly) {
    ClockAt::Start(kNewYearMorning);
    EXPECT_EQ(LocalClock::NowTicks(), kNewYearMorning);
    Time::SetTimeScale(0.25f);
    // At scale 0.25 this step is 0.0625 game seconds, yet the clock must gain the full quarter
    // second, 2,500,000 ticks.
    World::Get().Step(0.25f);
    EXPECT_EQ(LocalClock::NowTicks(), kNewYearMorning + kTicksPerSecond / 4) << "unscaled seconds, not game seconds";
    ClockAt::Stop();
    EXPECT_GT(LocalClock::NowTicks(), 600'000'000'000'000'000) << "the wall clock is back";
}

// Two runs at the same --clock-at store the same stamp: income and ad pacing repeat.
TEST_F(ClockAtTest, RunsAtTheSameTimeRepeat) {
    std::string stamps[2];
    for (std::string& stamp : stamps) {
        // Fresh folders in each pass keep the second run from finding the first one's stamp.
        test::TempDir data, scratch;
        const std::vector<std::string> args = {"--headless", "--frames", "90", "--clock-at", "2026-01-01T09:30:00",
                                               "--data-dir", data.path().string()};
        ASSERT_EQ(test::RunHemline(args, scratch).exitCode, 0);
        const auto got = test::RunHemline({"prefs", "get", "LastIncomeCheckTime", "--data-dir", data.path().string()}, scratch);
        ASSERT_EQ(got.exitCode, 0) << got.err;
        stamp = got.out;
    }
    EXPECT_EQ(stamps[0], stamps[1]);
    // Ten of the 18 digits leave eight open, a window of 10 s from 09:30:00. The 90 frames last
    // 1.5 s at 1/60 s each.
    EXPECT_EQ(stamps[0].substr(0, 10), std::to_string(kNewYearMorning).substr(0, 10));
}

}  // namespace
}  // namespace hl::app
