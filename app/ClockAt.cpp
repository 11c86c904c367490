/*
 * Reads a time given as text into local-clock ticks and can make LocalClock run from such a value.
 * ParseTicks chooses between unix seconds and ISO text. Both paths go through
 * LocalTicksOfUnixSeconds when the text names an absolute instant, while ISO text without a zone
 * is already local and skips that step. Start then installs a source that adds game time to the
 * ticks until Stop removes it.
 */
#include "app/ClockAt.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Time.h"

namespace hl::app {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Whole days between tick zero and 1970-01-01, used to move a day count based on 1970 to the
// clock's own start.
constexpr int64_t kDaysBeforeUnixEpoch = LocalClock::kUnixEpochTicks / (kSecondsPerDay * LocalClock::kTicksPerSecond);
constexpr int64_t kLastUnixSecond = 253402300799;   // 9999-12-31 23:59:59
constexpr int64_t kFirstUnixSecond = -62135596800;  // 0001-01-01 00:00:00

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula regular.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of a year that starts on 1 March, from 0. For 1 January the month term is 10, so (1530 +
    // 2) / 5 + 1 - 1 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so
    // 1970-01-01 itself gives 0.
    return era * 146097 + doe - 719468;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t DaysInMonth(int64_t y, int64_t m) {
    constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, as it indexes the table; ParseIso checks that first.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` digits at `at`, moving past them.
std::optional<int64_t> Digits(std::string_view text, size_t& at, size_t width) {
    // On failure the position does not move.
    if (at + width > text.size()) return std::nullopt;
    int64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += width;
    return value;
}

bool Take(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

int64_t LocalTicksOfUnixSeconds(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // The offset is the one in force at that very instant, daylight saving included; if the
    // conversion fails, the time is taken as UTC.
    const long offset = localtime_r(&t, &local) ? local.tm_gmtoff : 0;
    return (seconds + offset) * LocalClock::kTicksPerSecond + LocalClock::kUnixEpochTicks;
}

std::optional<int64_t> ParseUnixSeconds(std::string_view text) {
    int64_t seconds = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text has to be a number: empty text, trailing characters and values outside years
    // 1 to 9999 are refused.
    if (err != std::errc() || end != text.data() + text.size() || seconds < kFirstUnixSecond || seconds > kLastUnixSecond)
        return std::nullopt;
    return LocalTicksOfUnixSeconds(seconds);
}

std::optional<int64_t> ParseIso(std::string_view text) {
    size_t at = 0;
    const auto year = Digits(text, at, 4);
    if (!year || !Take(text, at, '-')) return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || *month < 1 || *month > 12 || !Take(text, at, '-')) return std::nullopt;
    const auto day = Digits(text, at, 2);
    // Four digits can spell year 0000, so the year is tested too.
    if (!day || *year < 1 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    int64_t hour = 0, minute = 0, second = 0;
    // Without a time part the date means midnight.
    if (Take(text, at, 'T')) {
        const auto h = Digits(text, at, 2);
        if (!h || *h > 23 || !Take(text, at, ':')) return std::nullopt;
        const auto m = Digits(text, at, 2);
        if (!m || *m > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        if (Take(text, at, ':')) {
            const auto s = Digits(text, at, 2);
            if (!s || *s > 59) return std::nullopt;
            second = *s;
        }
    }
    const int64_t civilSeconds = DaysFromCivil(*year, *month, *day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    if (at == text.size())  // local time: the tick count is the civil time itself
        return (civilSeconds + kDaysBeforeUnixEpoch * kSecondsPerDay) * LocalClock::kTicksPerSecond;
    int64_t zoneSeconds = 0;
    // An offset is read only when there is no Z. Text with neither sign leaves sign at 0 and is
    // refused below.
    if (!Take(text, at, 'Z')) {
        const int sign = Take(text, at, '+') ? 1 : (Take(text, at, '-') ? -1 : 0);
        const auto h = Digits(text, at, 2);
        if (sign == 0 || !h || *h > 23 || !Take(text, at, ':')) return std::nullopt;
        const auto m = Digits(text, at, 2);
        if (!m || *m > 59) return std::nullopt;
        zoneSeconds = sign * (*h * 3600 + *m * 60);
    }
    if (at != text.size()) return std::nullopt;
    // Local time ahead of UTC is later on the clock, so its offset is subtracted: 12:00+02:00
    // becomes 10:00 UTC.
    const int64_t unixSeconds = civilSeconds - zoneSeconds;
    // The offset can push a date at either end of the range past the limit, so the range is tested
    // again.
    if (unixSeconds < kFirstUnixSecond || unixSeconds > kLastUnixSecond) return std::nullopt;
    return LocalTicksOfUnixSeconds(unixSeconds);
}

}  // namespace

std::optional<int64_t> ClockAt::ParseTicks(std::string_view text) {
    // The search for a dash starts at the second character, so a negative number such as -5 still
    // counts as unix seconds.
    if (text.find('-', 1) != std::string_view::npos || text.find('T') != std::string_view::npos) return ParseIso(text);
    return ParseUnixSeconds(text);
}

void ClockAt::Start(int64_t ticks) {
    // ticks is captured by value because the source is called long after Start has returned. Game
    // time counts from its own zero, not from this call.
    LocalClock::SetSource([ticks] {
        return ticks + static_cast<int64_t>(std::llround(Time::unscaledTimeAsDouble() * LocalClock::kTicksPerSecond));
    });
}

void ClockAt::Stop() { LocalClock::SetSource(nullptr); }

}  // namespace hl::app
