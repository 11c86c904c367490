#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

extern char** environ;

namespace hl::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The policies of run r: bit 0 buys upgrades, bit 1 claims the reward.
struct Policy {
    bool buyUpgrades = false;
    bool claim = false;
};
Policy PolicyOf(int run) { return {(run & 1) != 0, (run & 2) != 0}; }

struct LevelRow {
    int level = 0;
    std::vector<BalanceRun> runs;

    int Passed() const { return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const BalanceRun& r) { return r.passed; })); }
    double PassRate() const { return runs.empty() ? 0.0 : static_cast<double>(Passed()) / static_cast<double>(runs.size()); }
    template <class F> double Mean(F field) const {
        double sum = 0;
        int n = 0;
        for (const BalanceRun& r : runs)
            if (r.passed) sum += field(r), ++n;
        return n > 0 ? sum / n : 0.0;
    }
    std::string FailedAt() const {
        for (const BalanceRun& r : runs)
            if (!r.passed) return r.failedAt;
        return "";
    }
};

std::string Fixed(double v, int digits = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// Runs `args` (this binary's own arguments) to completion with stdout into `outFile`; the exit code.
int RunChild(const std::vector<std::string>& args, const fs::path& outFile) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv;
    std::vector<std::string> all{self};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays level `level` once from a fresh save in `dir`.
BalanceRun PlayOnce(int level, int run, const fs::path& dir, const fs::path& contentDir) {
    fs::create_directories(dir);
    std::vector<std::string> common{"--data-dir", dir.string()};
    RunChild({"prefs", "set", "level", std::to_string(level), "--data-dir", dir.string()}, dir / "prefs.txt");
    std::vector<std::string> args{"--headless", "--autoplay", "--levels", "1", "--snapshot", (dir / "end.json").string()};
    args.insert(args.end(), common.begin(), common.end());
    if (!contentDir.empty()) args.insert(args.end(), {"--content-dir", contentDir.string()});
    const Policy policy = PolicyOf(run);
    if (policy.buyUpgrades) args.insert(args.end(), {"--upgrades", "buy"});
    if (policy.claim) args.insert(args.end(), {"--reward", "claim"});
    const int code = RunChild(args, dir / "bot.txt");
    BalanceRun result = BalanceCommand::ReadRun(ReadText(dir / "bot.txt"));
    if (code != 0 && result.failedAt.empty()) result.failedAt = "the bot exited with " + std::to_string(code);
    std::ifstream snapshotFile(dir / "end.json");
    const Json snapshot = Json::parse(snapshotFile, nullptr, false);
    if (snapshot.is_object()) {
        result.playSeconds = snapshot.value("unscaledTime", 0.0);
        const Json& room = snapshot.value("dressing", Json());
        if (!result.dressingScore && room.is_object() && !room["models"].empty()) {
            float sum = 0;
            for (const Json& m : room["models"]) sum += m.value("score", 0.0f);
            result.dressingScore = sum / static_cast<float>(room["models"].size());
        }
    }
    return result;
}

void WriteCsv(const std::vector<LevelRow>& rows, const fs::path& file) {
    std::ofstream csv(file);
    csv << "level,runs,pass_rate,runs_to_pass,cash_after_gates,models_hired,dressing_score,diamonds,play_seconds,fails_at\n";
    for (const LevelRow& row : rows)
        csv << row.level << "," << row.runs.size() << "," << Fixed(row.PassRate()) << ","
            << Fixed(row.Mean([](const BalanceRun& r) { return r.attempts; }), 1) << ","
            << Fixed(row.Mean([](const BalanceRun& r) { return r.cash; }), 0) << ","
            << Fixed(row.Mean([](const BalanceRun& r) { return r.hired; }), 1) << ","
            << Fixed(row.Mean([](const BalanceRun& r) { return r.dressingScore.value_or(0.0f); })) << ","
            << Fixed(row.Mean([](const BalanceRun& r) { return r.diamonds; }), 1) << ","
            << Fixed(row.Mean([](const BalanceRun& r) { return r.playSeconds; }), 1) << ",\"" << row.FailedAt() << "\"\n";
}

void WriteMarkdown(const std::vector<LevelRow>& rows, std::ostream& out) {
    out << "| level | pass rate | runs to pass | cash after gates | models hired | dressing score | diamonds | play s | fails at |\n"
        << "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
    for (const LevelRow& row : rows) {
        const bool red = row.Passed() == 0;
        out << "| " << row.level << (red ? " **FAILS**" : "") << " | " << Fixed(row.PassRate()) << " | "
            << Fixed(row.Mean([](const BalanceRun& r) { return r.attempts; }), 1) << " | "
            << Fixed(row.Mean([](const BalanceRun& r) { return r.cash; }), 0) << " | "
            << Fixed(row.Mean([](const BalanceRun& r) { return r.hired; }), 1) << " | "
            << Fixed(row.Mean([](const BalanceRun& r) { return r.dressingScore.value_or(0.0f); })) << " | "
            << Fixed(row.Mean([](const BalanceRun& r) { return r.diamonds; }), 1) << " | "
            << Fixed(row.Mean([](const BalanceRun& r) { return r.playSeconds; }), 1) << " | " << row.FailedAt() << " |\n";
    }
}

// One bar chart of `value` per level, bars of failing levels in red.
template <class F> std::string BarChart(const std::vector<LevelRow>& rows, const std::string& title, F value) {
    constexpr int kWidth = 640, kHeight = 200, kMargin = 30;
    double top = 0;
    for (const LevelRow& row : rows) top = std::max(top, value(row));
    if (top <= 0) top = 1;
    const double bar = static_cast<double>(kWidth - 2 * kMargin) / static_cast<double>(std::max<size_t>(rows.size(), 1));
    std::ostringstream svg;
    svg << "<h2>" << title << "</h2>\n<svg class=\"plot\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"100%\" height=\"100%\" fill=\"#f8f8f8\"/>";
    for (size_t i = 0; i < rows.size(); ++i) {
        const double h = value(rows[i]) / top * (kHeight - 2 * kMargin);
        const double x = kMargin + bar * static_cast<double>(i);
        svg << "<rect x=\"" << Fixed(x + 2, 1) << "\" y=\"" << Fixed(kHeight - kMargin - h, 1) << "\" width=\""
            << Fixed(bar - 4, 1) << "\" height=\"" << Fixed(h, 1) << "\" fill=\"" << (rows[i].Passed() == 0 ? "#d62728" : "#1f77b4")
            << "\"/><text x=\"" << Fixed(x + bar / 2, 1) << "\" y=\"" << kHeight - 10 << "\" font-size=\"11\" text-anchor=\"middle\">"
            << rows[i].level << "</text>";
    }
    svg << "<text x=\"4\" y=\"14\" font-size=\"11\">max " << Fixed(top) << "</text></svg>\n";
    return svg.str();
}

void WriteHtml(const std::vector<LevelRow>& rows, const fs::path& file) {
    std::ofstream html(file);
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Hemline balance</title></head><body>\n"
         << "<h1>Hemline balance</h1>\n";
    html << BarChart(rows, "Pass rate per level", [](const LevelRow& r) { return r.PassRate(); });
    html << BarChart(rows, "Play time per level (s)", [](const LevelRow& r) { return r.Mean([](const BalanceRun& b) { return b.playSeconds; }); });
    html << BarChart(rows, "Diamonds per level", [](const LevelRow& r) { return r.Mean([](const BalanceRun& b) { return b.diamonds; }); });
    html << BarChart(rows, "Cash after the gates per level", [](const LevelRow& r) { return r.Mean([](const BalanceRun& b) { return b.cash; }); });
    html << "<table border=\"1\"><tr><th>level</th><th>pass rate</th><th>fails at</th></tr>\n";
    for (const LevelRow& row : rows)
        html << "<tr" << (row.Passed() == 0 ? " style=\"color:#d62728\"" : "") << "><td>" << row.level << "</td><td>"
             << Fixed(row.PassRate()) << "</td><td>" << row.FailedAt() << "</td></tr>\n";
    html << "</table>\n</body></html>\n";
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

}  // namespace

BalanceRun BalanceCommand::ReadRun(const std::string& botOutput) {
    BalanceRun run;
    std::istringstream in(botOutput);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (!StartsWith(line, "level ") || colon == std::string::npos) {
            if (StartsWith(line, "autoplay: ") && !run.passed) run.failedAt = line.substr(10);
            continue;
        }
        const std::string rest = line.substr(colon + 2);
        if (StartsWith(rest, "failed")) {
            ++run.attempts;
            run.failedAt = rest.substr(0, rest.find(", retrying"));
            continue;
        }
        if (std::sscanf(rest.c_str(), "run passed, %d models hired, cash %d", &run.hired, &run.cash) != 2) continue;
        run.passed = true;
        ++run.attempts;
        run.failedAt.clear();
        if (const size_t score = rest.find(", score "); score != std::string::npos) run.dressingScore = std::stof(rest.substr(score + 8));
        if (const size_t diamonds = rest.rfind(" diamonds"); diamonds != std::string::npos) {
            const size_t start = rest.rfind("; ", diamonds);
            if (start != std::string::npos) run.diamonds = std::atoi(rest.c_str() + start + 2);
        }
        run.claimed = rest.find(" diamonds claimed") != std::string::npos;
    }
    return run;
}

int BalanceCommand::Run(const BalanceRequest& request, const fs::path& contentDir, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path scratch = fs::temp_directory_path() / ("hemline-balance-" + std::to_string(getpid()));
    std::vector<LevelRow> rows(static_cast<size_t>(request.levels));
    for (int level = 0; level < request.levels; ++level) {
        rows[static_cast<size_t>(level)].level = level;
        rows[static_cast<size_t>(level)].runs.resize(static_cast<size_t>(request.runs));
    }
    const int jobs = request.levels * request.runs;
    std::atomic<int> next{0}, done{0};
    std::mutex progress;
    const auto work = [&] {
        for (int job = next++; job < jobs; job = next++) {
            const int level = job / request.runs, run = job % request.runs;
            rows[static_cast<size_t>(level)].runs[static_cast<size_t>(run)] =
                PlayOnce(level, run, scratch / (std::to_string(level) + "-" + std::to_string(run)), contentDir);
            const int finished = ++done;
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const std::lock_guard<std::mutex> lock(progress);
            err << "balance: " << finished << " of " << jobs << " runs, " << Fixed(elapsed, 0) << " s, about "
                << Fixed(elapsed / finished * (jobs - finished), 0) << " s to go\n" << std::flush;
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) workers.emplace_back(work);
    for (std::thread& w : workers) w.join();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);

    fs::create_directories(request.outDir);
    WriteCsv(rows, request.outDir / "balance.csv");
    WriteHtml(rows, request.outDir / "balance.html");
    WriteMarkdown(rows, out);
    return 0;
}

}  // namespace hl::app
