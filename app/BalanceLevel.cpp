/*
 * Reduces the runs of one level to the figures the balance report shows. Passed() underlies the
 * pass rate and the fail test, and the fail test decides which runs Gates() averages.
 */
#include "app/BalanceLevel.h"

#include <algorithm>
#include <cmath>

namespace hl::app {

int BalanceLevel::Passed() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const BalanceRun& r) { return r.passed; }));
}

double BalanceLevel::PassRate() const {
    return runs.empty() ? 0.0 : static_cast<double>(Passed()) / static_cast<double>(runs.size());
}

double BalanceLevel::Mean(const std::function<double(const BalanceRun&)>& field) const {
    double sum = 0;
    int n = 0;
    for (const BalanceRun& r : runs)
        if (r.passed) sum += field(r), ++n;
    return n > 0 ? sum / n : 0.0;
}

std::vector<GateVisit> BalanceLevel::Gates() const {
    const bool anyPassed = !Fails();
    std::vector<double> cash, price;
    std::vector<int> count;
    for (const BalanceRun& r : runs) {
        // Failed runs drop out once one has passed.
        if (anyPassed && !r.passed) continue;
        for (size_t g = 0; g < r.gates.size(); ++g) {
            // Runs may reach different numbers of gates, so each gate keeps its own count: cash
            // 100 and 201 give lround(150.5) = 151, and a gate one run reached keeps that run's
            // figures.
            if (g >= count.size()) cash.push_back(0), price.push_back(0), count.push_back(0);
            cash[g] += r.gates[g].cash;
            price[g] += r.gates[g].price;
            ++count[g];
        }
    }
    std::vector<GateVisit> gates;
    for (size_t g = 0; g < count.size(); ++g)
        gates.push_back({static_cast<int>(std::lround(cash[g] / count[g])), static_cast<int>(std::lround(price[g] / count[g]))});
    return gates;
}

std::string BalanceLevel::FailedAt() const {
    for (const BalanceRun& r : runs)
        if (!r.passed) return r.failedAt.empty() ? "no summary line" : r.failedAt;
    return "";
}

}  // namespace hl::app
