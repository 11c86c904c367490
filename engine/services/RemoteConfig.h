#pragma once
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace hl {

// The remote-configuration client: tuned values by key with the caller's default,
// answered at once from memory. Values come from DATA_DIR/remote_config.json (an
// object of key -> value) and from the --remote KEY=VALUE overrides held by
// LaunchOptions, which win and are read at each look-up. Until Load is called only
// the overrides answer. A value of the wrong type, or a file that does not parse,
// is reported in one warning line (per key and load) and reads as the default.
// Main thread only.
class RemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";

    // Replaces the file's values with those of `dataDir`/remote_config.json; a missing
    // file is no error. Override texts are parsed at look-up as bool ("true"/"false"),
    // integer or float.
    static void Load(const std::filesystem::path& dataDir);
    // Forgets the file's values (the overrides stay with LaunchOptions).
    static void Clear();

    static int32_t GetInt(std::string_view key, int32_t fallback);  // a whole number that fits 32 bits
    static bool GetBool(std::string_view key, bool fallback);       // true or false only
    static float GetFloat(std::string_view key, float fallback);    // any number
    // For values that set a duration, speed or interval: like GetInt/GetFloat, but a
    // value that is not finite or not above 0 gives `fallback` too (with a warning),
    // and one above `max`, the key's safe bound, gives `max` (with a warning).
    static int32_t GetPositiveInt(std::string_view key, int32_t fallback, int32_t max = INT32_MAX);
    static float GetPositiveFloat(std::string_view key, float fallback, float max = FLT_MAX);
};

}  // namespace hl
