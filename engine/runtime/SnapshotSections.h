#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hl {

// The parts of the state snapshot (hemline --snapshot) that modules contribute.
// A section is a name and a function returning its JSON, called once each time
// a snapshot is taken. A launch-wide section is registered once (a module's set-up);
// a scene builder registers its scene's sections with RegisterForScene, and they go
// with the next scene load (and with World::Reset), so no scene leaves a stale one.
class SnapshotSections {
public:
    using Writer = std::function<nlohmann::json()>;

    // Adds the section `name`, or replaces the one of that name. The app's own keys
    // (scene, time, unscaledTime, frame, timeScale, prefs) are written after and win.
    static void Register(std::string name, Writer writer);
    // The same, for a section that lasts until the next scene load.
    static void RegisterForScene(std::string name, Writer writer);
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // One object holding every registered section under its name.
    static nlohmann::json Collect();
};

}  // namespace hl
