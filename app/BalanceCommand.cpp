#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AppError.h"
#include "app/BalanceLevel.h"
#include "app/BalancePage.h"
#include "app/BalanceTable.h"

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

// Runs `args` (this binary's own arguments) to completion, stdout and stderr into files; the exit code.
int RunChild(const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv;
    std::vector<std::string> all{self};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// One child process to run: level `level` with the policies of run `run`, from a fresh save
// holding `diamonds` (what a player would have saved up by then, for the runs that buy upgrades).
struct Job {
    int level = 0;
    int run = 0;
    int32_t diamonds = 0;
};

// Plays one job in a fresh save in `dir`.
BalanceRun PlayOnce(const Job& job, const fs::path& dir, const fs::path& contentDir) {
    fs::create_directories(dir);
    std::vector<std::string> common{"--data-dir", dir.string()};
    const auto set = [&](const char* key, int32_t value) {
        RunChild({"prefs", "set", key, std::to_string(value), "--data-dir", dir.string()}, dir / "prefs.txt", dir / "prefs-err.txt");
    };
    set("level", job.level);
    if (job.diamonds > 0) set("Diamond", job.diamonds);
    std::vector<std::string> args{"--headless", "--autoplay", "--levels", "1", "--snapshot", (dir / "end.json").string()};
    args.insert(args.end(), common.begin(), common.end());
    if (!contentDir.empty()) args.insert(args.end(), {"--content-dir", contentDir.string()});
    const Policy policy = PolicyOf(job.run);
    if (policy.buyUpgrades) args.insert(args.end(), {"--upgrades", "buy"});
    if (policy.claim) args.insert(args.end(), {"--reward", "claim"});
    const int code = RunChild(args, dir / "bot.txt", dir / "bot-err.txt");
    BalanceRun result = BalanceRun::Read(ReadText(dir / "bot.txt"));
    if (code != 0) {  // stuck or crashed: whatever the lines said, the level did not pass
        result.passed = false;
        const std::string why = LastLine(ReadText(dir / "bot-err.txt"));
        result.failedAt = "the bot exited with " + std::to_string(code) + (why.empty() ? "" : " (" + why + ")");
    }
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

}  // namespace

int BalanceCommand::Run(const BalanceRequest& request, const fs::path& contentDir, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code failed;
    fs::create_directories(request.outDir, failed);
    if (failed || !fs::is_directory(request.outDir)) {
        err << "hemline: balance: cannot create the out folder " << request.outDir.string() << "\n";
        return kExitFailed;
    }
    const fs::path scratch = fs::temp_directory_path() / ("hemline-balance-" + std::to_string(getpid()));
    std::vector<BalanceLevel> rows(static_cast<size_t>(request.levels));
    std::vector<Job> keeping, buying;  // the runs that buy upgrades wait for the others' savings
    // The last levels have the longest tracks: they start first, so no long run is left to the end alone.
    for (int level = request.levels - 1; level >= 0; --level) {
        rows[static_cast<size_t>(level)].level = level;
        rows[static_cast<size_t>(level)].runs.resize(static_cast<size_t>(request.runs));
        for (int run = 0; run < request.runs; ++run) (PolicyOf(run).buyUpgrades ? buying : keeping).push_back({level, run});
    }
    const int jobs = request.levels * request.runs;
    std::atomic<int> done{0};
    std::mutex progress;
    const auto play = [&](const std::vector<Job>& batch) {
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i = next++; i < batch.size(); i = next++) {
                const Job& job = batch[i];
                rows[static_cast<size_t>(job.level)].runs[static_cast<size_t>(job.run)] =
                    PlayOnce(job, scratch / (std::to_string(job.level) + "-" + std::to_string(job.run)), contentDir);
                const int finished = ++done;
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                const std::lock_guard<std::mutex> lock(progress);
                err << "balance: " << finished << " of " << jobs << " runs, " << BalanceTable::Fixed(elapsed, 0) << " s, about "
                    << BalanceTable::Fixed(elapsed / finished * (jobs - finished), 0) << " s to go\n" << std::flush;
            }
        };
        std::vector<std::thread> workers;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) workers.emplace_back(work);
        for (std::thread& w : workers) w.join();
    };
    play(keeping);
    // A buying run starts with what collecting every earlier level paid in the runs that kept
    // their diamonds (the buying runs have not played yet, so they count for nothing here).
    for (Job& job : buying) {
        double saved = 0;
        for (int before = 0; before < job.level; ++before)
            saved += rows[static_cast<size_t>(before)].Mean([](const BalanceRun& r) { return r.baseDiamonds; });
        job.diamonds = static_cast<int32_t>(std::lround(saved));
    }
    play(buying);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);

    const auto write = [&](const char* name, void (*writer)(const std::vector<BalanceLevel>&, std::ostream&)) {
        std::ofstream file(request.outDir / name);
        writer(rows, file);
        file.close();
        if (!file) err << "hemline: balance: cannot write " << (request.outDir / name).string() << "\n";
        return static_cast<bool>(file);
    };
    const bool csv = write("balance.csv", &BalanceTable::WriteCsv);
    const bool html = write("balance.html", &BalancePage::Write);
    BalanceTable::WriteMarkdown(rows, out);
    return csv && html ? kExitOk : kExitFailed;
}

}  // namespace hl::app
