#pragma once
#include <ostream>
#include <string>

namespace hl::bench {

// The summary `make bench` ends with: one line per row of the performance table, with
// the figure (the median of what the benches recorded for it), the goal, the figure's
// ratio to the goal (1 or less: met) and, where the machine's noise matters, a note
// of the baseline the figure was compared with in the same run.
struct GoalRow {
    std::string what;      // the row, as the table names it
    std::string unit;      // printed after the figure and the goal
    double goal = 0;
    bool atMost = true;    // the goal is a ceiling (times, bytes, counts); false: a floor (speed)
};

// Declares a row; the summary lists rows in the order they were declared.
void DeclareRow(const GoalRow& row);
// One measurement of a declared row (a repetition of a bench); the summary prints their median.
void Record(const std::string& what, double figure);
// A note printed under the row: how it was measured, its baseline in this run.
void Note(const std::string& what, const std::string& note);

// The lines of the summary, one per declared row; a row with no measurement says so.
void PrintRows(std::ostream& out);

}  // namespace hl::bench
