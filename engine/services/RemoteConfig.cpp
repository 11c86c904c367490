/*
 * Answers look-ups of tuned values from memory, out of launch overrides and one JSON file. Load
 * fills the shared State with the file's object; a getter then goes through Read, which asks
 * Lookup for the raw value and hands it to a converter such as AsInt that accepts it or turns it
 * down. The positive getters put an extra test inside the converter and pass the result through
 * AtMost. The warnedKeys set in State is shared by the wrong-type and the above-bound warnings.
 */
#include "engine/services/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/runtime/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/ProcessState.h"
#include "engine/services/LaunchOptions.h"

namespace hl {
namespace {

using Json = nlohmann::json;

struct State {
    Json fileValues = Json::object();
    std::string fileName;
    std::set<std::string, std::less<>> warnedKeys;  // one warning per key and load
};

// Built on first use, so callers do not depend on the order in which globals of different source
// files are initialised.
State& state() {
    static State s;
    return s;
}

// The initialiser runs for its side effect: it registers Clear with the launch-lifetime resets
// before any Load.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, &RemoteConfig::Clear);

// A value found for a key, with where it came from for the warning line.
struct Found {
    Json value;
    std::string source;
};

// The end check makes trailing text a failure: "12" parses as an integer, but "12abc" does not,
// nor does "1.5" when T is an integer.
template <class T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Override text as the JSON value it spells: a bool, an integer, a float, else a string.
Json ParseOverride(std::string_view text) {
    // The integer is tried before the float, so "30" stays an integer while "2.5" fails that step
    // and becomes a float. "1e400" is beyond double's range and ends up a string, which the
    // numeric getters turn down.
    if (text == "true") return true;
    if (text == "false") return false;
    if (auto i = ParseWhole<int64_t>(text)) return *i;
    if (auto d = ParseWhole<double>(text)) return *d;
    return std::string(text);
}

// An override hides the file's entry completely: when its text has the wrong type, the caller gets
// its default and not the file's value.
std::optional<Found> Lookup(std::string_view key) {
    if (auto text = LaunchOptions::RemoteOverride(key))
        return Found{ParseOverride(*text), "--remote " + std::string(key) + "=" + *text};
    const State& s = state();
    if (auto it = s.fileValues.find(key); it != s.fileValues.end()) return Found{*it, s.fileName};
    return std::nullopt;
}

void WarnOnce(std::string_view key, const std::string& source, std::string_view expected) {
    // The insert doubles as the test: it fails when the key has already warned since the last Load
    // or Clear.
    if (!state().warnedKeys.emplace(key).second) return;
    Log::Warn("remote config {}: \"{}\" is not {}; using the default", source, key, expected);
}

std::optional<int32_t> AsInt(const Json& v) {
    if (v.is_number_integer()) {
        // nlohmann keeps signed and unsigned integers apart: its parser makes non-negative ones
        // unsigned, while ParseOverride stores int64_t. Each form is compared in its own type, so
        // 3000000000 is turned down either way.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(u);
        }
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {  // 30.0 is a whole number too
        const double d = v.get<double>();
        // The range test must come before the cast, which is undefined for a double outside
        // int32_t. 30.5 fails the floor test and 2147483648.0 the upper bound.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

std::optional<float> AsFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Narrowing a double beyond float's range is undefined; it reads as infinity.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::optional<bool> AsBool(const Json& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

// The key's value as `as` reads it; the fallback when there is none, or, with one
// warning naming what it should have been, when `as` turns it down.
template <class T, class As> T Read(std::string_view key, T fallback, std::string_view expected, As as) {
    const auto found = Lookup(key);
    if (!found) return fallback;
    if (auto v = as(found->value)) return *v;
    WarnOnce(key, found->source, expected);
    return fallback;
}

// A value past the key's safe bound is held at the bound, with one warning naming where it came from.
template <class T> T AtMost(std::string_view key, T value, T max) {
    // The caller's fallback is bounded as well: with no value set, a fallback of 50 and a max of
    // 30 give 30, without a warning because Lookup finds nothing to blame.
    if (value <= max) return value;
    if (const auto found = Lookup(key); found && state().warnedKeys.emplace(key).second)
        Log::Warn("remote config {}: \"{}\" is above its safe bound {}; using {}", found->source, key, max, max);
    return max;
}

Json ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // An error while checking also makes exists return false, so it counts as a missing file and
    // logs nothing.
    if (!std::filesystem::exists(file, ec)) return Json::object();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warn("remote config {}: cannot be read; every value uses its default", file.string());
        return Json::object();
    }
    JsonText::Result parsed = JsonText::Parse(in);
    if (parsed.unreadable) {
        Log::Warn("remote config {}: cannot be read ({}); every value uses its default", file.string(), parsed.error);
        return Json::object();
    }
    if (!parsed.ok()) {
        Log::Warn("remote config {}: not valid JSON ({}); every value uses its default", file.string(), parsed.error);
        return Json::object();
    }
    if (!parsed.value.is_object()) {
        Log::Warn("remote config {}: not a JSON object of key -> value; every value uses its default", file.string());
        return Json::object();
    }
    // A member of a local is not moved implicitly on return; without the move the whole JSON
    // object would be copied.
    return std::move(parsed.value);
}

}  // namespace

void RemoteConfig::Load(const std::filesystem::path& dataDir) {
    State& s = state();
    const std::filesystem::path file = dataDir / kFileName;
    // Whatever ReadFile returns replaces the old values, so a file that fails to load leaves an
    // empty object and not the previous settings.
    s.fileValues = ReadFile(file);
    s.fileName = file.string();
    s.warnedKeys.clear();
}

void RemoteConfig::Clear() { state() = State{}; }

int32_t RemoteConfig::GetInt(std::string_view key, int32_t fallback) {
    return Read(key, fallback, "a 32-bit integer", AsInt);
}

bool RemoteConfig::GetBool(std::string_view key, bool fallback) {
    return Read(key, fallback, "true or false", AsBool);
}

float RemoteConfig::GetFloat(std::string_view key, float fallback) {
    return Read(key, fallback, "a number", AsFloat);
}

int32_t RemoteConfig::GetPositiveInt(std::string_view key, int32_t fallback, int32_t max) {
    const int32_t v = Read(key, fallback, "a whole number above 0", [](const Json& value) {
        const auto v = AsInt(value);
        return v && *v > 0 ? v : std::nullopt;
    });
    return AtMost(key, v, max);
}

float RemoteConfig::GetPositiveFloat(std::string_view key, float fallback, float max) {
    // The test sees the value after narrowing to float: 1e39 has become infinity and 1e-50 has
    // become 0, so both give the fallback.
    const float v = Read(key, fallback, "a finite number above 0", [](const Json& value) {
        const auto v = AsFloat(value);
        return v && std::isfinite(*v) && *v > 0.0f ? v : std::nullopt;
    });
    return AtMost(key, v, max);
}

}  // namespace hl
