// The game itself, as it plays: the run stage of the busiest level (ten gate groups)
// with its real content (characters, followers, camera rig, physics), headless with
// and without the bot, and a frame of it drawn offscreen at 540x960. Run with
// LP_NUM_THREADS=2 to give Mesa's software renderer the two cores of a phone's budget.
//
// Logic benches time (in CPU seconds of the thread) a stretch of frames of a fresh run per
// iteration and report the time per frame; `allocs_per_frame` counts heap allocations over
// the same frames. The stretch is the run in play: it starts with the frame after the one
// in which she set off, so the scene's build, its first frames and the start tap (the
// stage's set-up, with or without the bot) are not in it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay/AutoplayBot.h"
#include "app/Launcher.h"
#include "app/Options.h"
#include "engine/runtime/HeapCounter.h"
#include "content/Scenes.h"
#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "bench/GoalRows.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/core/Sfx.h"

namespace hl {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kBusiestLevel = 11;        // the first level with ten gate groups
constexpr int kMaxIntroFrames = 1200;        // bound on the wait for the start prompt
constexpr int kTimedFrames = 1800;           // thirty seconds of the run (most of it), from the start prompt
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

// A fresh game on `level`, stepped into its run scene until the start prompt shows.
void StartOnLevel(int32_t level) {
    app::Launcher::StopGame();
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    app::Options options;
    options.headless = true;
    options.dataDir = DataDir();
    options.logLevel = "off";
    Log::Init(options.logLevel);  // the reward's "Stop" line and the like stay out of the table
    app::Launcher::StartGame(options);
    Prefs::SetInt(GameManager::kLevelKey, level);
    Input::Reset();
    for (int i = 0; i < kMaxIntroFrames && !ClickTargets::Find(kStartPrompt); ++i) {
        World::Get().Step(kStep);
        Input::EndFrame();
    }
}

void StartOnBusiestLevel() { StartOnLevel(kBusiestLevel); }

// A frame as the headless loop runs it: the bot's look, the step, the sound.
void Frame(app::AutoplayBot* bot) {
    if (bot) bot->BeforeFrame();
    World::Get().Step(kStep);
    Input::EndFrame();
    Sfx::AfterFrame(kStep);
}

void TapToStart() {
    const std::optional<glm::vec2> prompt = ClickTargets::Find(kStartPrompt);
    if (!prompt) return;
    Input::FeedDown(*prompt);
    Frame(nullptr);
    Input::FeedUp();
    Frame(nullptr);
}

bool Walking() { return GameManager::instance && GameManager::instance->move; }

// The bot's frames up to her first step: it finds its stage, sizes its plan and taps to start.
void BotStarts(app::AutoplayBot& bot) {
    for (int i = 0; i < kMaxIntroFrames && !Walking(); ++i) Frame(&bot);
}

// CPU seconds of this thread: what the logic costs, steadier than wall time on a machine
// other work shares (a frame preempted halfway is not charged for the wait).
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The rows of the performance table these benches measure.
const char* const kLogicRow = "game logic per frame, busiest run level, headless";
const char* const kLogicBotRow = "game logic per frame with the bot, busiest run level, headless";
const char* const kAllocRow = "heap allocations per frame, run stage, headless";
const char* const kAllocBotRow = "heap allocations per frame, run stage with the bot, headless";
const char* const kSpeedRow = "headless autoplay speed (a whole level, busiest)";
const char* const kHeapRow = "game-owned heap (operator new), peak over a whole level, headless";
const char* const kGatesRow = "logic cost 3 -> 8 gates, against the growth of active work";

constexpr double kLogicGoalUs = 170.0;       // 1 % of a 60 Hz frame
constexpr double kSpeedGoal = 300.0;         // times real time
constexpr double kHeapGoalMb = 16.0;
constexpr double kMegabyte = 1024.0 * 1024.0;

[[maybe_unused]] const bool kRowsDeclared = [] {
    bench::DeclareRow({kLogicRow, "us", kLogicGoalUs, true});
    bench::DeclareRow({kLogicBotRow, "us", kLogicGoalUs, true});
    bench::DeclareRow({kAllocRow, "", 0.0, true});
    bench::DeclareRow({kAllocBotRow, "", 0.0, true});
    bench::DeclareRow({kSpeedRow, "x", kSpeedGoal, false});
    bench::DeclareRow({kHeapRow, "MB", kHeapGoalMb, true});
    bench::DeclareRow({kGatesRow, "", 1.0, true});
    return true;
}();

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
        if (withBot) {
            bot.emplace(app::AutoplayBot::Settings{1, app::AutoplayBot::kDefaultLevelSeconds}, botOutput);
            BotStarts(*bot);
        } else {
            TapToStart();
        }
        const int64_t allocsBefore = HeapCounter::allocations();
        const double start = ThreadSeconds();
        for (int i = 0; i < kTimedFrames; ++i) Frame(bot ? &*bot : nullptr);
        const double elapsed = ThreadSeconds() - start;
        allocations += HeapCounter::allocations() - allocsBefore;
        frames += kTimedFrames;
        seconds += elapsed;
        state.SetIterationTime(elapsed / kTimedFrames);
    }
    const double allocsPerFrame = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = allocsPerFrame;
    state.counters["x_real_time"] = static_cast<double>(frames) * kStep / seconds;
    state.counters["objects"] = static_cast<double>(World::Get().objects().size());
    bench::Record(withBot ? kLogicBotRow : kLogicRow, seconds / static_cast<double>(frames) * 1e6);
    bench::Record(withBot ? kAllocBotRow : kAllocRow, allocsPerFrame);
    app::Launcher::StopGame();
}

void BM_RunLevelLogic(benchmark::State& state) { RunLevelFrames(state, false); }
BENCHMARK(BM_RunLevelLogic)->UseManualTime()->Iterations(2)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

void BM_RunLevelLogicWithBot(benchmark::State& state) {
    RunLevelFrames(state, true);
}
BENCHMARK(BM_RunLevelLogicWithBot)->UseManualTime()->Iterations(2)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

// The bot plays the busiest level to its end: run, dressing room, runway and reward, as
// `hemline --headless --autoplay` does. Its speed is game seconds played per second; the
// heap is the most the process held through operator new meanwhile (no GL context has been
// made yet in this process, so no driver memory is in it; what C libraries take with malloc
// is not counted).
void BM_AutoplayWholeLevel(benchmark::State& state) {
    Screen::SetSize(kHeadlessWidth, kHeadlessHeight);
    std::ostringstream botOutput;
    for (auto _ : state) {
        app::Launcher::StopGame();
        HeapCounter::ResetPeak();
        StartOnBusiestLevel();
        app::AutoplayBot bot({1, app::AutoplayBot::kDefaultLevelSeconds}, botOutput);
        const double gameStart = Time::unscaledTimeAsDouble();
        const double start = ThreadSeconds();
        while (bot.BeforeFrame()) {
            World::Get().Step(kStep);
            Input::EndFrame();
        }
        const double elapsed = ThreadSeconds() - start;
        const double played = Time::unscaledTimeAsDouble() - gameStart;
        state.SetIterationTime(elapsed);
        state.counters["x_real_time"] = played / elapsed;
        state.counters["game_seconds"] = played;
        const double heapMb = static_cast<double>(HeapCounter::peakBytes()) / kMegabyte;
        state.counters["heap_peak_mb"] = heapMb;
        bench::Record(kSpeedRow, played / elapsed);
        bench::Record(kHeapRow, heapMb);
    }
    app::Launcher::StopGame();
}
BENCHMARK(BM_AutoplayWholeLevel)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

// Logic per frame (World::Step only, the bot's own time left out) of the bot's run on a
// level, and the mean number of active, enabled components over it: the work that exists.
struct RunCost {
    double microsPerFrame = 0;
    double activeComponents = 0;
};

int64_t ActiveComponents() {
    int64_t n = 0;
    for (const auto& go : World::Get().objects())
        for (const auto& c : go->components()) n += c->isActiveAndEnabled() ? 1 : 0;
    return n;
}

constexpr int kActiveSampleEvery = 60;  // frames between counts of the active components

RunCost BotRunCost(int32_t level) {
    std::ostringstream botOutput;
    StartOnLevel(level);
    app::AutoplayBot bot({1, app::AutoplayBot::kDefaultLevelSeconds}, botOutput);
    double logic = 0;
    int64_t active = 0;
    int samples = 0;
    for (int i = 0; i < kTimedFrames && bot.BeforeFrame(); ++i) {
        const double start = ThreadSeconds();
        World::Get().Step(kStep);
        logic += ThreadSeconds() - start;
        Input::EndFrame();
        if (i % kActiveSampleEvery == 0) {
            active += ActiveComponents();
            ++samples;
        }
    }
    return {logic * 1e6 / kTimedFrames,
            static_cast<double>(active) / std::max(1, samples)};
}

// The first level with three gate groups and the first with eight, played by the bot in
// turn so the machine's noise falls on both alike. The row's figure is how much more the
// logic costs at eight than at three, over how much more active work there is: at most 1
// when cost follows what is active rather than what the scene holds.
void BM_LogicByGateCount(benchmark::State& state) {
    constexpr int32_t kThreeGates = 0;
    constexpr int32_t kEightGates = 8;
    Screen::SetSize(kHeadlessWidth, kHeadlessHeight);
    for (auto _ : state) {
        const RunCost three = BotRunCost(kThreeGates);
        const RunCost eight = BotRunCost(kEightGates);
        const double costGrowth = eight.microsPerFrame / three.microsPerFrame;
        const double activeGrowth = eight.activeComponents / three.activeComponents;
        state.SetIterationTime(eight.microsPerFrame * 1e-6);
        state.counters["us_3_gates"] = three.microsPerFrame;
        state.counters["us_8_gates"] = eight.microsPerFrame;
        state.counters["cost_growth"] = costGrowth;
        state.counters["active_growth"] = activeGrowth;
        bench::Record(kGatesRow, costGrowth / activeGrowth);
        bench::Note(kGatesRow, "median logic " + std::to_string(three.microsPerFrame) + " us at 3 gates, " +
                                   std::to_string(eight.microsPerFrame) + " us at 8; active components " +
                                   std::to_string(three.activeComponents) + " and " +
                                   std::to_string(eight.activeComponents) + ", measured in turn in this run");
    }
    app::Launcher::StopGame();
}
BENCHMARK(BM_LogicByGateCount)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hl
