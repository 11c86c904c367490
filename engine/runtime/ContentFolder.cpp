/*
 * Settles on one content folder for the process and hands out paths inside it. Select collects the
 * command line, environment, executable path and build-time paths into a Setting. Find then walks
 * the candidates PlacesFor derives from it, and the first one Holds accepts is stored in Selected.
 * Get runs the same selection on first use if none was made, so later calls read the stored path
 * without another lookup.
 */
#include "engine/runtime/ContentFolder.h"

#include <cstdlib>
#include <optional>

namespace hl {
namespace {

namespace fs = std::filesystem;

// Empty until a lookup succeeds. Find throws before the assignment in Select, so a failed lookup
// leaves the earlier value in place, and a Get with nothing stored tries again.
std::optional<fs::path>& Selected() {
    static std::optional<fs::path> selected;
    return selected;
}

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

// Paths compare by component, so "/a/b/" and "/a/b" differ: the first has an empty filename. Its
// parent_path is "/a/b", which makes the two equal. An empty path comes back unchanged.
fs::path WithoutTrailingSlash(fs::path path) {
    return path.has_filename() || !path.has_parent_path() ? path : path.parent_path();
}

std::string PlacesText(const std::vector<ContentFolder::Place>& places) {
    std::string text;
    for (const auto& place : places) {
        if (!text.empty()) text += ", ";
        text += place.path.string() + " (" + place.origin + ")";
    }
    return text;
}

}  // namespace

ContentFolder::Setting ContentFolder::Setting::OfThisProcess(const fs::path& commandLine) {
    Setting setting;
    setting.commandLine = commandLine;
    if (const char* value = std::getenv(kVariable)) setting.variable = value;
    std::error_code ec;
    setting.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) setting.executable.clear();
    // Symlinks are resolved because the link target in /proc/self/exe is resolved too, and
    // PlacesFor compares the two as text. On failure the result is empty, which rules the source
    // tree out.
    setting.buildDir = fs::weakly_canonical(HEMLINE_BUILD_DIR, ec);
    setting.sourceContent = HEMLINE_SOURCE_CONTENT_DIR;
    return setting;
}

std::vector<ContentFolder::Place> ContentFolder::PlacesFor(const Setting& setting) {
    if (!setting.commandLine.empty()) return {{Absolute(setting.commandLine), "--content-dir"}};
    if (!setting.variable.empty()) return {{Absolute(setting.variable), kVariable}};
    std::vector<Place> places;
    if (setting.executable.empty()) return places;
    const fs::path binDir = setting.executable.parent_path();
    // An executable /opt/h/bin/hemline gives /opt/h/share/hemline.
    places.push_back({(binDir / ".." / "share" / "hemline").lexically_normal(), "installed"});
    const bool inBuildDir = !setting.buildDir.empty() &&
                            WithoutTrailingSlash(binDir.lexically_normal()) ==
                                WithoutTrailingSlash(setting.buildDir.lexically_normal());
    if (inBuildDir && !setting.sourceContent.empty()) places.push_back({Absolute(setting.sourceContent), "source tree"});
    return places;
}

bool ContentFolder::Holds(const fs::path& dir) {
    std::error_code ec;
    // With the error code overload, a missing or unreadable folder answers false instead of
    // throwing, so Find moves on to the next place.
    return fs::is_directory(dir / kDataFolder, ec);
}

fs::path ContentFolder::Find(const Setting& setting) {
    const std::vector<Place> places = PlacesFor(setting);
    for (const auto& place : places)
        if (Holds(place.path)) return place.path;
    const std::string hint = "; name one with --content-dir DIR or " + std::string(kVariable) + "=DIR";
    if (places.empty()) throw ContentFolderMissing("no content folder found: the binary's own path is unknown" + hint);
    const bool given = !setting.commandLine.empty() || !setting.variable.empty();
    throw ContentFolderMissing("no content folder (a folder holding " + std::string(kDataFolder) + "/) found; looked in " +
                               PlacesText(places) + (given ? "" : hint));
}

void ContentFolder::Select(const fs::path& commandLine) { Selected() = Find(Setting::OfThisProcess(commandLine)); }

const fs::path& ContentFolder::Get() {
    if (!Selected()) Select({});
    return *Selected();
}

fs::path ContentFolder::DataFile(const std::string& name) { return Get() / kDataFolder / name; }

}  // namespace hl
