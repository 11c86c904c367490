#pragma once
#include <filesystem>
#include <iosfwd>

namespace hl::app {

// `hemline balance [--levels N] [--runs R] [--out DIR]`.
struct BalanceRequest {
    bool requested = false;
    int levels = 20;                  // levels 0..N-1, by save index
    int runs = 3;                     // runs of each level, each from a fresh save
    std::filesystem::path outDir = ".";
};

// Plays every level headless in child processes of this binary (all cores), one fresh
// temporary save per run with the policies varied, and reports: balance.csv and
// balance.html in the out folder, a Markdown table on `out`, progress on `err`.
class BalanceCommand {
public:
    static int Run(const BalanceRequest& request, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);
};

}  // namespace hl::app
