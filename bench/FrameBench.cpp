// The frame and the start as a player sees them. Run with LP_NUM_THREADS=2 to give
// Mesa's software renderer the two cores of a phone's budget.
//
// Whole frame: the busiest run level with the bot's hired models following, each frame
// the game's step and then the frame drawn at 540x960 and finished; CPU time of every
// thread (Mesa's included). Frames alternate in short blocks with the plain drawing path
// (everything drawn in full detail, skinned on the CPU, one call per submesh), the baseline.
//
// Game heap in a window: the bot plays the busiest level in the game binary's window, a 30th of a
// second a frame (the level's content, not the pace, sets the heap), and the game's own heap
// through operator new peaks at the figure --stats gives (the GL driver's kept apart).
//
// Cold start: the game binary started afresh in a window (on DISPLAY, else on a private
// Xvfb) until it says its first game frame is on screen, paired with `hemline --version`
// (the process's own start) as the machine's baseline.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/Launcher.h"
#include "app/Options.h"
#include "bench/BenchSurface.h"
#include "bench/GoalRows.h"
#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"

extern char** environ;

namespace hl {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kFrameRow = "whole frame at 540x960, LP_NUM_THREADS=2 (CPU, all threads)";
const char* const kStartRow = "cold start to the first frame showing the game, in a window";
const char* const kWindowHeapRow = "game-owned heap in a window (driver excluded), peak over a whole level";
constexpr double kFrameGoalMs = 8.0;
constexpr double kStartGoalMs = 150.0;
constexpr double kWindowHeapGoalMb = 16.0;
constexpr const char* kHeapRunStep = "0.0333333";  // seconds a frame of the window heap's run steps

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kBusiestLevel = 11;     // the first level with ten gate groups
constexpr int kMaxIntroFrames = 1200;     // bound on the wait for the start prompt
constexpr int kLeadFrames = 900;          // the bot's run until hired models walk behind the designer
constexpr int kBlockFrames = 12;          // frames per block; blocks alternate fast and plain
constexpr int kPairs = 7;                 // pairs of blocks, one row figure each
constexpr int kStarts = 7;                // cold starts, each paired with a bare process start
constexpr int kStartFrames = 3;           // the game's window closes after this many frames
constexpr int kFirstLaunches = 3;         // starts from an empty data directory and driver shader cache
constexpr const char* kStartPrompt = "tapToStart";
constexpr const char* kShownLine = "first frame showing the game: ";

[[maybe_unused]] const bool kRowsDeclared = [] {
    bench::DeclareRow({kFrameRow, "ms", kFrameGoalMs, true});
    bench::DeclareRow({kStartRow, "ms", kStartGoalMs, true});
    bench::DeclareRow({kWindowHeapRow, "MB", kWindowHeapGoalMb, true});
    return true;
}();

std::filesystem::path FreshDir(const char* what) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("hemline-") + what + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::perror("frame bench: mkdtemp");
    return pattern;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

// CPU seconds of every thread of the process so far.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A fresh game on the busiest level, stepped into its run scene until the start prompt shows.
void StartOnBusiestLevel(const std::filesystem::path& dataDir) {
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.logLevel = "off";
    Log::Init(options.logLevel);
    app::Launcher::StartGame(options);
    Prefs::SetInt(GameManager::kLevelKey, kBusiestLevel);
    Input::Reset();
    for (int i = 0; i < kMaxIntroFrames && !ClickTargets::Find(kStartPrompt); ++i) {
        World::Get().Step(kStep);
        Input::EndFrame();
    }
}

void Step(app::AutoplayBot& bot) {
    bot.BeforeFrame();
    World::Get().Step(kStep);
    Input::EndFrame();
}

// CPU milliseconds per frame over a block of frames drawn with `features`.
double Block(OffscreenSurface& surface, app::AutoplayBot& bot, const Renderer::Features& features) {
    surface.renderer().features = features;
    const double before = ProcessCpuSeconds();
    for (int i = 0; i < kBlockFrames; ++i) {
        Step(bot);
        surface.Render();
        glFinish();  // the frame is done when Mesa's threads are
    }
    return (ProcessCpuSeconds() - before) * 1e3 / kBlockFrames;
}

void BM_WholeFrame(benchmark::State& state) {
    OffscreenSurface* surface = bench::SharedSurface();
    if (surface == nullptr) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    surface->Resize(540, 960);
    const std::filesystem::path dataDir = FreshDir("frame-bench");
    StartOnBusiestLevel(dataDir);
    std::ostringstream botOutput;
    app::AutoplayBot bot({1, app::AutoplayBot::kDefaultLevelSeconds}, botOutput);
    for (int i = 0; i < kLeadFrames; ++i) Step(bot);
    const Renderer::Features fast{};
    const Renderer::Features plain{false, false, false, false, false};
    Block(*surface, bot, plain);  // uploads and Mesa's shader compiles of both paths
    Block(*surface, bot, fast);
    std::vector<double> fastMs, plainMs;
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            plainMs.push_back(Block(*surface, bot, plain));
            fastMs.push_back(Block(*surface, bot, fast));
            bench::Record(kFrameRow, fastMs.back());
        }
    }
    const Renderer::Stats stats = surface->renderer().lastFrameStats();
    surface->renderer().features = fast;
    state.counters["fast_cpu_ms"] = Median(fastMs);
    state.counters["plain_cpu_ms"] = Median(plainMs);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["culled"] = stats.culled;
    state.counters["occluded"] = stats.occluded;
    state.counters["far"] = stats.far;
    state.counters["triangles"] = stats.triangles;
    bench::Note(kFrameRow, "baseline in this run, the plain path (all drawn in full detail, skinned on the CPU, a call per submesh): " +
                               Ms(Median(plainMs)) + "; fast/plain " + std::to_string(Median(fastMs) / Median(plainMs)));
    app::Launcher::StopGame();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// A child process with `args`, its stdout on a pipe, `display` as DISPLAY and the NAME=VALUE
// entries of `setEnv` over this process's environment; -1 on failure.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, int* stdoutFd,
            const std::vector<std::string>& setEnv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> env = {"DISPLAY=" + display, "LP_NUM_THREADS=2"};
    env.insert(env.end(), setEnv.begin(), setEnv.end());
    const size_t own = env.size();
    auto isSet = [&env, own](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(env.begin(), env.begin() + static_cast<std::ptrdiff_t>(own),
                           [name](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    for (char** e = environ; *e; ++e)
        if (!isSet(*e)) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    *stdoutFd = pipeFds[0];
    return pid;
}

// Runs `args` to its end; what it wrote to stdout, or nothing if it could not be started.
std::optional<std::string> OutputOf(const std::vector<std::string>& args, const std::string& display) {
    int fd = -1;
    const pid_t pid = Spawn(args, display, &fd, {});
    if (pid < 0) return std::nullopt;
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// Runs `args` to its end (with `setEnv` as Spawn takes it); the milliseconds from its spawn to
// the first output line that starts with `line` (to its exit when `line` is empty), or nothing
// if it never came.
std::optional<double> TimeUntil(const std::vector<std::string>& args, const std::string& display, const std::string& line,
                                const std::vector<std::string>& setEnv = {}) {
    int fd = -1;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(args, display, &fd, setEnv);
    if (pid < 0) return std::nullopt;
    std::optional<double> seen;
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        if (!seen && !line.empty() && text.find(line) != std::string::npos)
            seen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (line.empty()) seen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return seen;
}

// The display the windows open on: DISPLAY, else a private Xvfb started now (stopped at exit).
std::optional<std::string> WindowDisplay() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return std::string(d);
    static pid_t server = -1;
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "720x1280x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!started || number.empty()) return std::nullopt;
    std::atexit([] { kill(server, SIGTERM); });
    return ":" + number;
}

std::string GameBinary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "hemline").string();
}

// The median start, in ms, of launches that each find an empty data directory and an empty
// Mesa shader cache: the player's very first launch, the driver compiling every shader.
// A start of the game that shows its first frames and says when, on `dataDir`.
std::vector<std::string> StartCommand(const std::filesystem::path& dataDir) {
    return {GameBinary(), "--mute", "--stats", "--frames", std::to_string(kStartFrames), "--data-dir", dataDir.string()};
}

double FirstLaunchMs(const std::string& display) {
    std::vector<double> launches;
    for (int i = 0; i < kFirstLaunches; ++i) {
        const std::filesystem::path dataDir = FreshDir("first-launch"), shaderCache = FreshDir("shader-cache");
        if (auto shown = TimeUntil(StartCommand(dataDir), display, kShownLine, {"MESA_SHADER_CACHE_DIR=" + shaderCache.string()}))
            launches.push_back(*shown);
        std::filesystem::remove_all(dataDir);
        std::filesystem::remove_all(shaderCache);
    }
    return launches.empty() ? 0.0 : Median(launches);
}

void BM_ColdStart(benchmark::State& state) {
    const std::optional<std::string> display = WindowDisplay();
    if (!display) {
        state.SkipWithError("no display and no Xvfb to open a window on");
        return;
    }
    const std::filesystem::path dataDir = FreshDir("start-bench");
    const std::vector<std::string> game = StartCommand(dataDir);
    const std::vector<std::string> bare = {GameBinary(), "--version"};
    TimeUntil(game, *display, kShownLine);  // a first start writes the data directory's caches
    std::vector<double> starts, bares;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            const std::optional<double> shown = TimeUntil(game, *display, kShownLine);
            if (!shown) {
                state.SkipWithError("the game never said its first frame was shown");
                break;
            }
            starts.push_back(*shown);
            bares.push_back(TimeUntil(bare, *display, "").value_or(0.0));
            bench::Record(kStartRow, *shown);
        }
    }
    const double firstLaunch = FirstLaunchMs(*display);
    state.counters["start_ms"] = Median(starts);
    state.counters["bare_process_ms"] = Median(bares);
    state.counters["first_launch_ms"] = firstLaunch;
    bench::Note(kStartRow, "from spawn to the game's word that its first stage frame is on screen, with the caches an "
                           "earlier start wrote (the data directory's glyph atlas, Mesa's compiled shaders) as after a "
                           "reboot; a first-ever launch with both empty: " + Ms(firstLaunch) +
                           "; baseline in this run, a bare start of the binary (--version): " + Ms(Median(bares)));
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peak in MB of the game's own heap that a --stats report gives, if it gives one.
std::optional<double> GameHeapPeakMb(const std::string& report) {
    constexpr std::string_view kLine = "heap of the game, the GL driver's apart: live ";
    const size_t line = report.find(kLine);
    if (line == std::string::npos) return std::nullopt;
    const size_t peak = report.find("peak ", line);
    if (peak == std::string::npos) return std::nullopt;
    return std::strtod(report.c_str() + peak + 5, nullptr);
}

void BM_WindowHeap(benchmark::State& state) {
    const std::optional<std::string> display = WindowDisplay();
    if (!display) {
        state.SkipWithError("no display and no Xvfb to open a window on");
        return;
    }
    const std::filesystem::path dataDir = FreshDir("window-heap");
    OutputOf({GameBinary(), "prefs", "set", GameManager::kLevelKey, std::to_string(kBusiestLevel), "--data-dir",
              dataDir.string()},
             *display);
    const std::vector<std::string> game = {GameBinary(), "--mute", "--stats", "--autoplay", "--levels", "1",
                                           "--fixed-dt", kHeapRunStep, "--data-dir", dataDir.string()};
    for (auto _ : state) {
        const std::optional<double> peakMb = GameHeapPeakMb(OutputOf(game, *display).value_or(""));
        if (!peakMb) {
            state.SkipWithError("the game gave no heap of its own (a build that counts nothing, or no window)");
            break;
        }
        state.counters["game_heap_peak_mb"] = *peakMb;
        bench::Record(kWindowHeapRow, *peakMb);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_WindowHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hl
