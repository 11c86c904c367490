// Frame cost of the runtime and its heap allocations per frame in steady state.
// Every benchmark reports `allocs_per_frame` (see engine/runtime/HeapCounter.h), which should
// read 0 once the frame has warmed up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/HeapCounter.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 180;
constexpr int kComponentsPerObject = 10;

// The cheapest behaviour there is: the frame's cost of calling Update.
class Ticker : public hl::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    int64_t ticks = 0;
};

// Re-arms a timed call of itself every time it fires.
class Pulser : public hl::Component {
public:
    void Start() override { Invoke(&Pulser::Pulse, delay); }
    void Pulse() {
        benchmark::DoNotOptimize(++pulses);
        Invoke(&Pulser::Pulse, delay);
    }
    float delay = 0.05f;
    int64_t pulses = 0;
};

// A routine that waits and steps forever.
class Stepper : public hl::Component {
public:
    void Start() override { StartRoutine(Loop()); }
    hl::Routine Loop() {
        for (;;) {
            benchmark::DoNotOptimize(++steps);
            co_await hl::WaitForSeconds{0.05f};
            co_await hl::NextFrame{};
        }
    }
    int64_t steps = 0;
};

// Starts one of a mix of endless tweens on `t`, chosen by `i`.
void StartLoopingTween(hl::Transform& t, Ticker* ticker, int i) {
    switch (i % 4) {
        case 0: hl::tween::LocalMove(t, glm::vec3(0, 1, 0), 0.5f).SetRelative().SetLoops(-1, hl::LoopType::Yoyo); break;
        case 1: hl::tween::PunchScale(t, glm::vec3(0.04f), 0.8f, 1, 1.0f).SetEase(hl::Ease::InOutSine).SetLoops(-1); break;
        case 2:
            hl::tween::LocalRotate(t, glm::vec3(0, 0, -88), 1.4f).SetRelative().SetEase(hl::Ease::InQuad).SetLoops(
                -1, hl::LoopType::Yoyo);
            break;
        default:
            hl::tween::Value(*ticker, 0.0f, 100.0f, 0.35f, [ticker](float v) { ticker->ticks += static_cast<int64_t>(v); })
                .SetEase(hl::Ease::Linear)
                .SetLoops(-1);
            break;
    }
}

// A short move that starts the next one when it completes: tweens ending and starting every frame.
void Hop(hl::Transform* t) {
    hl::tween::LocalMoveY(*t, 0.5f, 0.25f).SetRelative().SetEase(hl::Ease::OutElastic).OnComplete([t] { Hop(t); });
}

template <class T> std::vector<T*> Spawn(int objects, int componentsEach) {
    std::vector<T*> out;
    for (int i = 0; i < objects; ++i) {
        hl::GameObject& go = hl::GameObject::Create("bench");
        for (int k = 0; k < componentsEach; ++k) out.push_back(&go.AddComponent<T>());
    }
    return out;
}

void Warm() {
    for (int i = 0; i < kWarmUpFrames; ++i) hl::World::Get().Step(kStep);
}

// Steps frames for the benchmark's iterations and reports the heap allocations per frame.
void RunFrames(benchmark::State& state) {
    Warm();
    const int64_t before = hl::HeapCounter::allocations();
    for (auto _ : state) hl::World::Get().Step(kStep);
    const int64_t allocations = hl::HeapCounter::allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    hl::World::Get().Reset();
}

void BM_FrameWithComponentsAndTweens(benchmark::State& state) {
    hl::World::Get().Reset();
    const int components = static_cast<int>(state.range(0));
    const int tweens = static_cast<int>(state.range(1));
    std::vector<Ticker*> tickers = Spawn<Ticker>(components / kComponentsPerObject, kComponentsPerObject);
    for (int i = 0; i < tweens; ++i) {
        Ticker* ticker = tickers[static_cast<size_t>(i * kComponentsPerObject) % tickers.size()];
        StartLoopingTween(ticker->transform(), ticker, i);
    }
    RunFrames(state);
}
BENCHMARK(BM_FrameWithComponentsAndTweens)
    ->Args({10000, 1000})
    ->Args({10000, 0})
    ->ArgNames({"components", "tweens"})
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWithTimedCalls(benchmark::State& state) {
    hl::World::Get().Reset();
    Spawn<Pulser>(static_cast<int>(state.range(0)), 1);
    RunFrames(state);
}
BENCHMARK(BM_FrameWithTimedCalls)->Arg(1000)->ArgName("callers")->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
    hl::World::Get().Reset();
    Spawn<Stepper>(static_cast<int>(state.range(0)), 1);
    RunFrames(state);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->ArgName("routines")->Unit(benchmark::kMicrosecond);

void BM_FrameWithChainedTweens(benchmark::State& state) {
    hl::World::Get().Reset();
    for (int i = 0; i < state.range(0); ++i) Hop(&hl::GameObject::Create("hopper").transform());
    RunFrames(state);
}
BENCHMARK(BM_FrameWithChainedTweens)->Arg(1000)->ArgName("tweens")->Unit(benchmark::kMicrosecond);

}  // namespace
