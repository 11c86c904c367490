#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hl::app {

// The designer's cash as she reached one gate, and the price of the model she walked
// into there (the one she hired, or the one that turned her back at the failing gate).
struct GateVisit {
    int cash = 0;
    int price = 0;
    bool affordable() const { return price < cash; }  // buying needs strictly more cash than the price
    bool operator==(const GateVisit&) const = default;
};

// What one bot run of one level ended with, read from the bot's summary lines
// (`hemline --autoplay` prints them; ReadRun is their one reader).
struct BalanceRun {
    bool passed = false;
    int attempts = 0;                 // runs of the track the bot made, the passing one included
    int hired = 0;
    int cash = 0;                     // after the last gate
    std::vector<GateVisit> gates;     // of the passing run, else of the last failed one
    std::optional<float> dressingScore;
    int diamonds = 0;                 // credited at the level's end (multiplied when claimed)
    int baseDiamonds = 0;             // the jury's pay-out before any multiplier
    bool claimed = false;             // the reward went through the video
    int upgradesBought = 0;
    double playSeconds = 0;           // unscaled game seconds until the bot finished
    std::string failedAt;             // the gate or stage it failed at, when it did not pass

    // One run's result from the bot's output lines.
    static BalanceRun Read(const std::string& botOutput);
};

}  // namespace hl::app
