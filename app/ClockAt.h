#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hl::app {

// --clock-at TIME: the local wall clock frozen at an instant and advanced by unscaled
// game time only, so runs that touch passive income and ad pacing repeat exactly.
class ClockAt {
public:
    // TIME as local-clock ticks: unix seconds ("1767225600"), or ISO 8601
    // "YYYY-MM-DD[THH:MM[:SS]]" in local time, or with "Z" or "+HH:MM"/"-HH:MM" for
    // another zone. Nothing for any other text or a date outside years 1 to 9999.
    static std::optional<int64_t> ParseTicks(std::string_view text);

    // From now on LocalClock reads `ticks` plus the unscaled game time; Stop gives back the wall clock.
    static void Start(int64_t ticks);
    static void Stop();
};

}  // namespace hl::app
