/*
 * Keeps one process-wide table of goals, collects figures for each row by name, and prints their
 * median against the goal. A row must be declared first, since figures and notes for an unknown
 * name are dropped.
 */
#include "bench/GoalRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace hl::bench {
namespace {

struct Entry {
    GoalRow row;
    std::vector<double> figures;
    std::string note;
};

// Built on first call, so static initializers in other files can declare rows in any order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

Entry* Find(const std::string& what) {
    for (Entry& e : Entries())
        if (e.row.what == what) return &e;
    return nullptr;
}

// Needs at least one value, as n / 2 - 1 would wrap at zero; {1, 2, 3, 10} gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void DeclareRow(const GoalRow& row) {
    if (!Find(row.what)) Entries().push_back({row, {}, {}});
}

void Record(const std::string& what, double figure) {
    if (Entry* e = Find(what)) e->figures.push_back(figure);
}

// A later note replaces the earlier one, while figures accumulate.
void Note(const std::string& what, const std::string& note) {
    if (Entry* e = Find(what)) e->note = note;
}

void PrintRows(std::ostream& out) {
    out << "\nperformance table (median of the runs above; ratio = figure against the goal, 1 or less meets it)\n";
    char line[400];
    for (const Entry& e : Entries()) {
        const GoalRow& r = e.row;
        const char* sense = r.atMost ? "<=" : ">=";
        if (e.figures.empty()) {
            std::snprintf(line, sizeof line, "%-58s %12s   goal %s %g %s   not measured in this run\n", r.what.c_str(), "-",
                          sense, r.goal, r.unit.c_str());
        } else {
            const double figure = Median(e.figures);
            // At-least goals invert the division so that 1 or less passes either way: goal 300,
            // figure 600 gives 0.5. With an at-most goal of 0, a positive figure gives infinity.
            const double ratio = r.atMost ? (r.goal > 0 ? figure / r.goal : (figure > 0 ? INFINITY : 0.0))
                                          : (figure > 0 ? r.goal / figure : INFINITY);
            std::snprintf(line, sizeof line, "%-58s %12.3f %-6s goal %s %g %-6s ratio %6.2f  %s\n", r.what.c_str(), figure,
                          r.unit.c_str(), sense, r.goal, r.unit.c_str(), ratio, ratio <= 1.0 ? "met" : "NOT MET");
        }
        out << line;
        if (!e.note.empty()) out << "    " << e.note << "\n";
    }
}

}  // namespace hl::bench
