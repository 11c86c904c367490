/*
 * Turns the text a bot printed into one BalanceRun by matching fixed phrases line by line. Read
 * passes level lines to ReadLevelLine, which splits them at semicolons and lets ReadClause fill in
 * the fields it recognises. A later attempt replaces what an earlier one left, except the attempt
 * count, so the lines must stay in printed order. A line saying the bot stopped then turns a pass
 * into a failure.
 */
#include "app/BalanceRun.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/autoplay/GateLedger.h"

namespace hl::app {
namespace {

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Splits at "; " and gives at least one clause, even for empty text, so a caller may use front()
// unchecked.
std::vector<std::string> Clauses(const std::string& text) {
    std::vector<std::string> clauses;
    for (size_t from = 0;;) {
        const size_t semicolon = text.find("; ", from);
        // For the last clause semicolon is npos, and substr cuts the huge count down to the rest
        // of the text.
        clauses.push_back(text.substr(from, semicolon - from));
        if (semicolon == std::string::npos) return clauses;
        from = semicolon + 2;
    }
}

// "cash/price at gates 100/95 106/70"
std::vector<GateVisit> ReadGates(const std::string& clause) {
    std::vector<GateVisit> gates;
    std::istringstream in(clause.substr(std::string(GateLedger::kClause).size()));
    for (std::string pair; in >> pair;) {
        GateVisit visit;
        // A word that is not two numbers round a slash is skipped; "100/95" gives cash 100 and
        // price 95.
        if (std::sscanf(pair.c_str(), "%d/%d", &visit.cash, &visit.price) == 2) gates.push_back(visit);
    }
    return gates;
}

// Where a failed attempt stopped, as the table shows it.
std::string FailurePlace(const std::string& how, const std::vector<GateVisit>& gates) {
    // Drops the 10 characters of "failed at "; any other wording is kept whole.
    const std::string place = how.substr(StartsWith(how, "failed at ") ? 10 : 0);
    if (!StartsWith(place, "gate ") || gates.empty()) return place;
    return place + ": cash " + std::to_string(gates.back().cash) + ", price " + std::to_string(gates.back().price);
}

// sscanf that also insists the whole `format` matched, literal tail included.
template <class... Args> bool Matches(const std::string& text, const std::string& format, Args*... args) {
    // %n stores into end only once everything before it has matched, so -1 still there means the
    // text departed from the format somewhere.
    int end = -1;
    std::sscanf(text.c_str(), (format + "%n").c_str(), args..., &end);
    return end >= 0;
}

void ReadClause(const std::string& clause, BalanceRun& run) {
    int count = 0, base = 0;
    float score = 0;
    if (StartsWith(clause, GateLedger::kClause)) {
        run.gates = ReadGates(clause);
    } else if (Matches(clause, "dressed in %d drags, score %f", &count, &score)) {
        run.dressingScore = score;
    } else if (Matches(clause, "%d diamonds", &count)) {
        run.diamonds = count;
        // "12 diamonds (base 4) claimed" gives 12 and 4; without the bracket the base equals the
        // amount paid. %*d reads the first number without storing it.
        run.baseDiamonds = Matches(clause, "%*d diamonds (base %d)", &base) ? base : count;
        run.claimed = EndsWith(clause, " claimed");
    } else if (Matches(clause, "%d upgrades bought", &count)) {
        run.upgradesBought = count;
    }
}

void ReadLevelLine(std::string rest, BalanceRun& run) {
    if (EndsWith(rest, ", retrying")) rest.resize(rest.size() - 10);
    const std::vector<std::string> clauses = Clauses(rest);
    const std::string& first = clauses.front();
    const bool failed = StartsWith(first, "failed");
    const size_t cash = first.find(", cash ");
    // Other level lines leave the run and its attempt count untouched.
    if (!failed && (!StartsWith(first, "run passed, ") || cash == std::string::npos)) return;
    const int attempts = run.attempts + 1;
    run = BalanceRun();  // each attempt's line stands for the whole run so far
    run.attempts = attempts;
    // Gates have to be read before FailurePlace, which takes the cash and price of the last one.
    for (size_t i = 1; i < clauses.size(); ++i) ReadClause(clauses[i], run);
    if (failed) {
        run.failedAt = FailurePlace(first, run.gates);
        return;
    }
    run.passed = true;
    // 12 is the length of "run passed, " and 7 below that of ", cash "; atoi stops at the first
    // character after the number.
    run.hired = std::atoi(first.c_str() + 12);
    run.cash = std::atoi(first.c_str() + cash + 7);
}

}  // namespace

BalanceRun BalanceRun::Read(const std::string& botOutput) {
    BalanceRun run;
    std::istringstream in(botOutput);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (StartsWith(line, "level ") && colon != std::string::npos) {
            ReadLevelLine(line.substr(colon + 2), run);
        } else if (StartsWith(line, "autoplay: stopping at level ") && colon != std::string::npos) {
            // The bot gave up: a level passed on the track but not played to its end did not pass.
            const std::string reason = line.substr(line.find(": ", colon + 2) + 2);
            // A place already read from a failed attempt is kept, since it can carry the gate's
            // cash and price. The test needs the old value of passed, so that is cleared
            // afterwards.
            if (run.passed || run.failedAt.empty()) run.failedAt = reason;
            run.passed = false;
        }
    }
    return run;
}

}  // namespace hl::app
