// The game itself, as it plays: the run stage of the busiest level (ten gate groups)
// with its real content (characters, followers, camera rig, physics), headless with
// and without the bot, and a frame of it drawn offscreen at 540x960. Run with
// LP_NUM_THREADS=2 to give Mesa's software renderer the two cores of a phone's budget.
//
// Logic benches time a stretch of frames of a fresh run per iteration and report the
// time per frame; `allocs_per_frame` counts heap allocations over the same frames.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayBot.h"
#include "app/Launcher.h"
#include "app/Options.h"
#include "bench/CountingAllocator.h"
#include "content/Scenes.h"
#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "bench/BenchSurface.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"

namespace hl {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kBusiestLevel = 11;        // the first level with ten gate groups
constexpr int kMaxIntroFrames = 1200;        // bound on the wait for the start prompt
constexpr int kTimedFrames = 1800;           // thirty seconds of the run (most of it), from the start prompt
constexpr int kRenderLeadFrames = 1500;      // the bot's run until hired models walk behind the designer
constexpr const char* kStartPrompt = "tapToStart";
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

std::filesystem::path DataDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hemline-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::perror("game bench: mkdtemp");
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// A fresh game on the busiest level, stepped into its run scene until the start prompt shows.
void StartOnBusiestLevel() {
    app::Launcher::StopGame();
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    app::Options options;
    options.headless = true;
    options.dataDir = DataDir();
    options.logLevel = "off";
    app::Launcher::StartGame(options);
    Prefs::SetInt(GameManager::kLevelKey, kBusiestLevel);
    Input::Reset();
    for (int i = 0; i < kMaxIntroFrames && !ClickTargets::Find(kStartPrompt); ++i) {
        World::Get().Step(kStep);
        Input::EndFrame();
    }
}

void Frame(app::AutoplayBot* bot) {
    if (bot) bot->BeforeFrame();
    World::Get().Step(kStep);
    Input::EndFrame();
}

void TapToStart() {
    const std::optional<glm::vec2> prompt = ClickTargets::Find(kStartPrompt);
    if (!prompt) return;
    Input::FeedDown(*prompt);
    Frame(nullptr);
    Input::FeedUp();
    Frame(nullptr);
}

// Times kTimedFrames of a fresh run per iteration: `withBot` lets the bot play it,
// otherwise one tap starts the designer and she walks straight on (into the first gate).
void RunLevelFrames(benchmark::State& state, bool withBot) {
    Screen::SetSize(kHeadlessWidth, kHeadlessHeight);
    int64_t allocations = 0;
    int64_t frames = 0;
    double seconds = 0;
    std::ostringstream botOutput;
    for (auto _ : state) {
        StartOnBusiestLevel();
        std::optional<app::AutoplayBot> bot;
        if (withBot)
            bot.emplace(app::AutoplayBot::Settings{1, app::AutoplayBot::kDefaultLevelSeconds}, botOutput);
        else
            TapToStart();
        const int64_t allocsBefore = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedFrames; ++i) Frame(bot ? &*bot : nullptr);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        allocations += bench::AllocationCount() - allocsBefore;
        frames += kTimedFrames;
        seconds += elapsed.count();
        state.SetIterationTime(elapsed.count() / kTimedFrames);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["x_real_time"] = static_cast<double>(frames) * kStep / seconds;
    state.counters["objects"] = static_cast<double>(World::Get().objects().size());
    app::Launcher::StopGame();
}

void BM_RunLevelLogic(benchmark::State& state) { RunLevelFrames(state, false); }
BENCHMARK(BM_RunLevelLogic)->UseManualTime()->Iterations(2)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

// `x_real_time` of this one is the headless autoplay speed: game seconds played per second.
void BM_RunLevelLogicWithBot(benchmark::State& state) {
    RunLevelFrames(state, true);
}
BENCHMARK(BM_RunLevelLogicWithBot)->UseManualTime()->Iterations(2)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

// CPU seconds of every thread of the process so far: Mesa's drawing threads included, and
// steadier than wall time on a loaded machine.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One frame of the run with the bot's hired models following, drawn at 540x960.
void BM_RunStageFrameWithCharacters(benchmark::State& state) {
    OffscreenSurface* surface = bench::SharedSurface();
    if (surface == nullptr) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    surface->Resize(540, 960);
    std::ostringstream botOutput;
    StartOnBusiestLevel();
    app::AutoplayBot bot({1, app::AutoplayBot::kDefaultLevelSeconds}, botOutput);
    for (int i = 0; i < kRenderLeadFrames; ++i) Frame(&bot);
    surface->Render();  // uploads and Mesa's shader compiles
    glFinish();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        Frame(&bot);
        surface->Render();
        glFinish();
    }
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_calls"] = surface->renderer().lastFrameStats().drawCalls;
    app::Launcher::StopGame();
}
BENCHMARK(BM_RunStageFrameWithCharacters)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace hl
