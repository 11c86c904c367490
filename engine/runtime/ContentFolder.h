#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace hl {

// No content folder was found; the message is one line naming every place looked in.
struct ContentFolderMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folder of the game's read-only files: data/ (the designers' JSON) and fonts/. Content,
// assets and the font are all read from it. It is looked for in this order: the folder given on
// the command line, $HEMLINE_CONTENT, the installed copy beside the binary (BIN/../share/hemline),
// and last, for a binary run in the folder it was built in, the source tree's content/. A folder
// named by the command line or the variable is the only place looked in, so a mistyped name never
// falls back to another copy unnoticed.
class ContentFolder {
public:
    static constexpr const char* kVariable = "HEMLINE_CONTENT";
    static constexpr const char* kDataFolder = "data";    // levels.json, track.json, catalogue.json
    static constexpr const char* kFontsFolder = "fonts";  // DejaVuSans.ttf

    // One place the lookup tries; `origin` says why it is tried ("--content-dir", "installed", ...).
    struct Place {
        std::filesystem::path path;
        std::string origin;
        bool operator==(const Place&) const = default;
    };

    // Everything the lookup depends on, so that tests can vary it.
    struct Setting {
        std::filesystem::path commandLine;    // --content-dir; empty when not given
        std::string variable;                 // $HEMLINE_CONTENT; empty when unset
        std::filesystem::path executable;     // the running binary; empty when unknown
        std::filesystem::path buildDir;       // the folder this binary was built in
        std::filesystem::path sourceContent;  // the source tree's content/

        // This process's: its environment, /proc/self/exe and the build's own folders.
        static Setting OfThisProcess(const std::filesystem::path& commandLine);
    };

    // The places looked in, in order (absolute paths).
    static std::vector<Place> PlacesFor(const Setting& setting);
    // Whether `dir` is a content folder: it holds a data/ folder.
    static bool Holds(const std::filesystem::path& dir);
    // The first place that holds content; throws ContentFolderMissing naming every place looked in.
    static std::filesystem::path Find(const Setting& setting);

    // Finds this process's folder (throws ContentFolderMissing) and keeps it for Get(). Call before
    // any content is read: loaded content stays as it was read.
    static void Select(const std::filesystem::path& commandLine);
    // The selected folder; the first call without a Select selects with no command-line folder.
    static const std::filesystem::path& Get();
    // Get() / data / name.
    static std::filesystem::path DataFile(const std::string& name);
};

}  // namespace hl
