#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/BalanceRun.h"

namespace hl::app {

// One level of the balance report: its runs and what the table and the plots show of
// them. Figures are means over the passing runs; a level no run passes fails.
struct BalanceLevel {
    int level = 0;                    // save index, from 0
    std::vector<BalanceRun> runs;

    int Passed() const;
    bool Fails() const { return Passed() == 0; }
    double PassRate() const;
    double Mean(const std::function<double(const BalanceRun&)>& field) const;  // over passing runs; 0 with none
    // Cash and price per gate, rounded means over the passing runs, or over all runs when none passes.
    std::vector<GateVisit> Gates() const;
    // The gate or stage of the first failed run; "" when every run passed.
    std::string FailedAt() const;
};

}  // namespace hl::app
