#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/Options.h"

namespace hl::app {

// Reads and checks hemline's arguments.
class CommandLine {
public:
    // Parses the arguments into options(). Returns an exit code when the process should
    // end here: 0 after --help or --version (printed to `out`), 2 after a bad argument
    // (one line on `err` naming it).
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
    const Options& options() const { return options_; }

    // $XDG_DATA_HOME/hemline, else ~/.local/share/hemline; throws UsageError if neither is known.
    static std::filesystem::path DefaultDataDir();

private:
    Options options_;
};

}  // namespace hl::app
