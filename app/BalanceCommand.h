#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hl::app {

// `hemline balance [--levels N] [--runs R] [--out DIR]`.
struct BalanceRequest {
    bool requested = false;
    int levels = 20;                  // levels 0..N-1, by save index
    int runs = 3;                     // runs of each level, each from a fresh save
    std::filesystem::path outDir = ".";
};

// What one bot run of one level ended with, read from its summary lines and end snapshot.
struct BalanceRun {
    bool passed = false;
    int attempts = 0;                 // runs of the track the bot made, the passing one included
    int hired = 0;
    int cash = 0;                     // after the last gate
    std::optional<float> dressingScore;
    int diamonds = 0;                 // earned in the level
    bool claimed = false;             // the reward went through the video
    double playSeconds = 0;           // unscaled game seconds until the bot finished
    std::string failedAt;             // the stage or gate it failed at, when it did not pass
};

// Plays every level headless in child processes of this binary (all cores), one fresh
// temporary save per run with the policies varied, and reports: balance.csv and
// balance.html in the out folder, a Markdown table on `out`, progress on `err`.
class BalanceCommand {
public:
    static int Run(const BalanceRequest& request, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

    // One run's result from the bot's output lines.
    static BalanceRun ReadRun(const std::string& botOutput);
};

}  // namespace hl::app
