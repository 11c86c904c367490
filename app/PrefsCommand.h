#pragma once
#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "app/Options.h"

namespace hl::app {

// `hemline prefs list|get KEY|set KEY VALUE|delete KEY`: reads and edits the save in a data directory.
class PrefsCommand {
public:
    // Runs the request; returns the exit code (1 if the save cannot be opened or written, or `get` finds no key).
    static int Run(const PrefsRequest& request, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

    // True for the canonical text of a 32-bit integer ("5", "-12"); "05", "+5" and "5.0" stay texts.
    static bool IsIntegerText(std::string_view text);
};

}  // namespace hl::app
