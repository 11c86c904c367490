#pragma once
#include <iosfwd>
#include <vector>

#include "app/BalanceLevel.h"

namespace hl::app {

// balance.html: one self-contained page (inline SVG, no scripts) with the plots a level
// designer reads at a glance (pass rate and play time per level; diamonds per level and
// the saved-up diamonds against both upgrade price curves; cash against the gate prices
// of each level) and the report's table. Failing levels are red in every plot and row.
class BalancePage {
public:
    // Each plot's drawing area is filled with its own one of these colours and nothing
    // else is, so a screenshot can find every plot and check that something is drawn on it.
    static constexpr unsigned kPlotBackgrounds[] = {0xf4f6fa, 0xf4f6f4, 0xf4f6ee, 0xf4f6e8, 0xf4f6e2};

    static void Write(const std::vector<BalanceLevel>& levels, std::ostream& out);
};

}  // namespace hl::app
