#pragma once
#include <regex>
#include <sstream>
#include <string>

namespace hl::test {

// The lines of `--stats` output that name `phase` and give its three figures (median, p95, max in ms).
inline size_t StatsRows(const std::string& text, const std::string& phase) {
    const std::regex row(phase + " +[0-9]+\\.[0-9]{3} +[0-9]+\\.[0-9]{3} +[0-9]+\\.[0-9]{3}");
    std::istringstream lines(text);
    size_t found = 0;
    for (std::string line; std::getline(lines, line);) found += std::regex_match(line, row) ? 1 : 0;
    return found;
}

}  // namespace hl::test
