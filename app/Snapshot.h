#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

namespace hl::app {

// The state of a run as one JSON object: the app's own keys (scene, time,
// unscaledTime, frame, timeScale, prefs) plus every section modules register in
// engine/runtime/SnapshotSections.h.
class Snapshot {
public:
    static nlohmann::json Build();
    // Writes Build() to `file`; throws RunError naming the file if it cannot be written.
    static void Write(const std::filesystem::path& file);
};

}  // namespace hl::app
