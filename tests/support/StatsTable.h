#pragma once
#include <cctype>
#include <sstream>
#include <string>

namespace hl::test {

// A figure as the table prints it: digits, a point, three decimals.
inline bool IsStatsFigure(const std::string& word) {
    const size_t point = word.find('.');
    if (point == std::string::npos || point == 0 || word.size() - point - 1 != 3) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (i != point && !std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

// The lines of `--stats` output that name `phase` and give its three figures (median, p95, max in ms).
// (No std::regex: GCC 12 warns falsely inside it in the sanitizer build.)
inline size_t StatsRows(const std::string& text, const std::string& phase) {
    std::istringstream lines(text);
    size_t found = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(phase + " ", 0) != 0) continue;
        std::istringstream rest(line.substr(phase.size()));
        std::string word;
        int figures = 0;
        bool clean = true;
        while (rest >> word) clean = clean && IsStatsFigure(word) && ++figures <= 3;
        found += clean && figures == 3 ? 1 : 0;
    }
    return found;
}

}  // namespace hl::test
