/*
 * Computes local time as ticks from a replaceable source or the system clock, then adds the
 * offset. Both settings are shared statics, which a Launch reset puts back to their defaults.
 */
#include "engine/runtime/LocalClock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, [] {
    LocalClock::SetSource({});
    LocalClock::SetOffsetSeconds(0);
});
}  // namespace

int64_t LocalClock::NowTicks() {
    int64_t ticks;
    if (source_) {
        ticks = source_();
    } else {
        const auto now = std::chrono::system_clock::now();
        const int64_t unixTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
        const std::time_t secs = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&secs, &local);
        // tm_gmtoff is in seconds east of UTC, so UTC+2 adds 7200 × 10^7 ticks.
        ticks = unixTicks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond + kUnixEpochTicks;
    }
    return ticks + static_cast<int64_t>(offsetSeconds_ * static_cast<double>(kTicksPerSecond));
}

std::optional<int64_t> LocalClock::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept a leading minus sign, so digits are checked first; it still rejects
    // values past 9223372036854775807.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace hl
