#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/BalanceLevel.h"

namespace hl::app {

// The balance report's rows as CSV (balance.csv) and as a Markdown table; both have the
// same columns, and a level no run passes is marked (in the table with a red flag).
// The HTML page shows the same table, failing rows in red.
class BalanceTable {
public:
    static void WriteCsv(const std::vector<BalanceLevel>& levels, std::ostream& out);
    static void WriteMarkdown(const std::vector<BalanceLevel>& levels, std::ostream& out);
    // An HTML <table>, failing rows in red (class "fails").
    static void WriteHtml(const std::vector<BalanceLevel>& levels, std::ostream& out);

    static constexpr const char* kFailFlag = "🔴 **FAILS**";

    // "100 106 98": one figure per gate.
    static std::string Figures(const std::vector<GateVisit>& gates, int GateVisit::*field);
    static std::string Fixed(double value, int digits);
    static std::string Escaped(const std::string& text);  // for HTML text and attributes
};

}  // namespace hl::app
