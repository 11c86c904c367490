/*
 * Prints the balance levels as CSV, Markdown or HTML from one shared list of columns. Each column
 * pairs its two titles with a function that turns a level into text, so a column added to kColumns
 * shows up in all three outputs in the same place. The writers differ in how they protect cell
 * text and how they mark a failing level. With no levels they still write the header row.
 */
#include "app/BalanceTable.h"

#include <cstdio>
#include <ostream>

namespace hl::app {
namespace {

struct Column {
    const char* csv;
    const char* heading;
    // A plain function pointer, so a lambda used here cannot capture anything.
    std::string (*cell)(const BalanceLevel&);
};

// Formats the mean of one figure over the level's runs; field picks the figure out of a run and
// digits sets the decimals.
std::string MeanOf(const BalanceLevel& l, double (*field)(const BalanceRun&), int digits) {
    return BalanceTable::Fixed(l.Mean(field), digits);
}

// The report's columns, in order; CSV and Markdown share them.
const Column kColumns[] = {
    {"level", "level", [](const BalanceLevel& l) { return std::to_string(l.level); }},
    {"runs", "runs", [](const BalanceLevel& l) { return std::to_string(l.runs.size()); }},
    {"pass_rate", "pass rate", [](const BalanceLevel& l) { return BalanceTable::Fixed(l.PassRate(), 2); }},
    {"runs_to_pass", "runs to pass", [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return double(r.attempts); }, 1); }},
    {"cash_at_gates", "cash at gates", [](const BalanceLevel& l) { return BalanceTable::Figures(l.Gates(), &GateVisit::cash); }},
    {"gate_prices", "prices paid", [](const BalanceLevel& l) { return BalanceTable::Figures(l.Gates(), &GateVisit::price); }},
    {"cash_after_gates", "cash after gates", [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return double(r.cash); }, 0); }},
    {"models_hired", "models hired", [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return double(r.hired); }, 1); }},
    {"dressing_score", "dressing score",
     [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return double(r.dressingScore.value_or(0.0f)); }, 2); }},
    {"diamonds_base", "diamonds base", [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return double(r.baseDiamonds); }, 1); }},
    {"diamonds_paid", "diamonds paid", [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return double(r.diamonds); }, 1); }},
    {"play_seconds", "play s", [](const BalanceLevel& l) { return MeanOf(l, [](const BalanceRun& r) { return r.playSeconds; }, 1); }},
    {"fails_at", "fails at", [](const BalanceLevel& l) { return l.FailedAt(); }},
};

// A CSV field: quoted, inner quotes doubled.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    // Text such as a"b comes out as "a""b", which a CSV reader turns back into the original.
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

// Goes through the source text once, so the ampersand of an entity just added is not escaped
// again.
std::string BalanceTable::Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string BalanceTable::Fixed(double value, int digits) {
    char text[32];
    // snprintf never writes past the buffer and cuts longer text at 31 characters; 0.5 with two
    // digits gives "0.50".
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The member pointer lets one loop serve both the cash and the price column; no gates give an
// empty string.
std::string BalanceTable::Figures(const std::vector<GateVisit>& gates, int GateVisit::*field) {
    std::string figures;
    for (const GateVisit& g : gates) figures += (figures.empty() ? "" : " ") + std::to_string(g.*field);
    return figures;
}

void BalanceTable::WriteCsv(const std::vector<BalanceLevel>& levels, std::ostream& out) {
    // The address of c equals kColumns for the first column only, which is the one without a comma
    // before it.
    for (const Column& c : kColumns) out << (&c == kColumns ? "" : ",") << c.csv;
    // The fails column stands outside kColumns because the other two formats mark the row itself
    // instead.
    out << ",fails\n";
    for (const BalanceLevel& l : levels) {
        for (const Column& c : kColumns) {
            const std::string cell = c.cell(l);
            // A space also leads to quoting, so several gate figures such as 100 106 98 stay one
            // quoted field, while a single figure is written bare.
            out << (&c == kColumns ? "" : ",") << (cell.find_first_of(", \"") == std::string::npos ? cell : Quoted(cell));
        }
        out << "," << (l.Fails() ? "yes" : "no") << "\n";
    }
}

void BalanceTable::WriteMarkdown(const std::vector<BalanceLevel>& levels, std::ostream& out) {
    std::string rule;
    // The comma operator keeps both steps in the loop body, so the rule line gets one "---" per
    // heading.
    for (const Column& c : kColumns) out << "| " << c.heading << " ", rule += "| --- ";
    out << "|\n" << rule << "|\n";
    for (const BalanceLevel& l : levels) {
        for (const Column& c : kColumns) {
            out << "| " << c.cell(l);
            // The flag goes into the first cell, next to the level number, so the column count
            // stays the same.
            if (&c == kColumns && l.Fails()) out << " " << kFailFlag;
            out << " ";
        }
        out << "|\n";
    }
}

void BalanceTable::WriteHtml(const std::vector<BalanceLevel>& levels, std::ostream& out) {
    out << "<table>\n<tr>";
    for (const Column& c : kColumns) out << "<th>" << c.heading << "</th>";
    out << "</tr>\n";
    for (const BalanceLevel& l : levels) {
        out << (l.Fails() ? "<tr class=\"fails\">" : "<tr>");
        // Cells are escaped because they can hold text taken from the bot's output; the headings
        // are constants without special characters and go out as they are.
        for (const Column& c : kColumns) out << "<td>" << Escaped(c.cell(l)) << "</td>";
        out << "</tr>\n";
    }
    out << "</table>\n";
}

}  // namespace hl::app
