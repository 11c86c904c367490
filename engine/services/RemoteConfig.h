#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace hl {

// The remote-configuration client: tuned values by key with the caller's default,
// answered at once from memory. Values come from DATA_DIR/remote_config.json (an
// object of key -> value) and from --remote KEY=VALUE overrides, which win. Until
// Load is called every look-up gives its default. A value of the wrong type, or a
// file that does not parse, is reported in one warning line and reads as the
// default. Main thread only.
class RemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";
    using Overrides = std::map<std::string, std::string, std::less<>>;  // key -> value text, as typed

    // Replaces every value: reads `dataDir`/remote_config.json (a missing file is no
    // error) and keeps `overrides`, whose texts are parsed at look-up as bool
    // ("true"/"false"), integer or float.
    static void Load(const std::filesystem::path& dataDir, Overrides overrides = {});
    // Forgets every value; look-ups give their defaults again.
    static void Clear();

    static int32_t GetInt(std::string_view key, int32_t fallback);  // a whole number that fits 32 bits
    static bool GetBool(std::string_view key, bool fallback);       // true or false only
    static float GetFloat(std::string_view key, float fallback);    // any number
    // For values that set a duration, speed or interval: like GetInt/GetFloat, but a
    // value that is not finite or not above 0 gives `fallback` too (with a warning).
    static int32_t GetPositiveInt(std::string_view key, int32_t fallback);
    static float GetPositiveFloat(std::string_view key, float fallback);
};

}  // namespace hl
