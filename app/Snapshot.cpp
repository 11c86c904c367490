/*
 * Gathers the state of a run into one JSON object and writes it to a file. Build reads the live
 * World, Time and Prefs, so Write has to run before the game is stopped and the save closed.
 */
#include "app/Snapshot.h"

#include <fstream>

#include "app/AppError.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl::app {
namespace {

constexpr int kIndent = 2;

nlohmann::json PrefsObject() {
    // Starts as an object so that an empty save gives {} rather than null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const Prefs::Entry& e : Prefs::All()) {
        if (e.intValue)
            prefs[e.key] = *e.intValue;
        else
            prefs[e.key] = e.textValue;
    }
    return prefs;
}

}  // namespace

nlohmann::json Snapshot::Build() {
    // Collected first, so the keys set below win over a section of the same name.
    nlohmann::json out = SnapshotSections::Collect();
    out["scene"] = World::Get().activeScene();
    out["time"] = Time::timeAsDouble();
    out["unscaledTime"] = Time::unscaledTimeAsDouble();
    out["frame"] = Time::frameCount();
    out["timeScale"] = Time::timeScale();
    out["prefs"] = PrefsObject();
    return out;
}

void Snapshot::Write(const std::filesystem::path& file) {
    // A saved text need not be valid UTF-8; its bad bytes come out as U+FFFD instead of stopping the dump.
    const std::string text = Build().dump(kIndent, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
    outFile << text;
    // Flushing before the check brings out errors of buffered writes, which the stream's
    // destructor would swallow.
    outFile.flush();
    if (!outFile) throw RunError("--snapshot: cannot write " + file.string());
}

}  // namespace hl::app
