#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl {

// The analytics backends that write to the local log, by their name in it.
enum class AnalyticsBackend { Maker, General, Social, Tracker };

// The local sink of every analytics backend: one JSON line per event appended to
// DATA_DIR/analytics.jsonl, {"backend":"maker|general|social|tracker","event":NAME,
// "params":{...}}, keys in that order and params in the order given. Each line is
// one O_APPEND write, so a crash after Append returns never loses it; nothing is
// buffered. This run's lines are also kept in memory for the snapshot. Until Open
// is called lines are kept in memory only. Safe to call from any thread.
class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    using Params = nlohmann::ordered_json;  // an object; keys keep their insertion order

    // Starts this run's log: appends to `dataDir`/analytics.jsonl (created if needed,
    // earlier lines kept), empties the in-memory list and registers it as the
    // snapshot's "events". A file that cannot be opened is reported in one warning
    // line; lines are then kept in memory only.
    static void Open(const std::filesystem::path& dataDir);
    // Closes the file, empties the in-memory list and withdraws "events" (tests, shutdown).
    static void Close();

    // Records one event. `params` must be an object (a null reads as {}).
    static void Append(AnalyticsBackend backend, std::string_view event, const Params& params = Params::object());
    // This run's lines, oldest first, each as the object written.
    static std::vector<nlohmann::ordered_json> Events();

    static std::string_view BackendName(AnalyticsBackend backend);  // "maker", "general", ...
};

}  // namespace hl
