#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// Local wall-clock time as 100 ns ticks since 0001-01-01 00:00 local time:
// (Unix seconds + UTC offset) × 10^7 + 621355968000000000. Not for frame timing.
class LocalClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static int64_t NowTicks();
    // Shifts every later reading (--clock-offset, tests).
    static void SetOffsetSeconds(double seconds) { offsetSeconds_ = seconds; }
    // Replaces the wall clock entirely (tests); an empty function restores it.
    static void SetSource(std::function<int64_t()> ticks) { source_ = std::move(ticks); }

    // Tick text: plain decimal digits, no sign or separators.
    static std::string Format(int64_t ticks) { return std::to_string(ticks); }
    // Reads tick text without throwing; anything but plain decimal digits that fit gives nothing.
    static std::optional<int64_t> Parse(std::string_view text);

private:
    static inline double offsetSeconds_ = 0;
    static inline std::function<int64_t()> source_;
};

}  // namespace hl
