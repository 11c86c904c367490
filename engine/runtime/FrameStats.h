#pragma once
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace hl {

// Per-phase frame times and heap allocations per frame, gathered while switched on
// (`hemline --stats`) and printed as one table at exit. The World times its own phases
// and each system; the app's loops time the rest and mark where frames begin and end.
// Samples go into fixed histograms, so an hour of frames costs no more memory than one.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    // Values in histogram bins: exact in steps of `unit` up to kLinearBins units, then in
    // steps of 2 % (so a median or p95 is read to within 1 %); the maximum is exact.
    class Distribution {
    public:
        explicit Distribution(double unit);
        void Add(double value);
        int64_t count() const { return count_; }
        double Percentile(double fraction) const;  // fraction in [0, 1]; 0 with no samples
        double max() const { return max_; }
        double mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }

    private:
        static constexpr int kLinearBins = 256;
        static constexpr int kLogBins = 1200;  // 2 % steps: 256 units × 1.02^1200, far past any frame
        size_t Bin(double value) const;
        double BinValue(size_t bin) const;

        double unit_;
        std::vector<int64_t> bins_;
        int64_t count_ = 0;
        double sum_ = 0;
        double max_ = 0;
    };

    static FrameStats& Get();

    void Enable();                                 // from now on phases and frames are recorded
    bool enabled() const { return enabled_; }
    void Clear();                                  // off, and every sample dropped

    // Adds a phase's time to its row. A phase first seen is put after the one timed before
    // it in this frame, so the table keeps the frame's order. Names are string literals:
    // a row is found again by the literal's address before its text is compared.
    void AddTime(const char* name, Clock::duration elapsed);

    void BeginFrame();                             // a frame's work starts now
    void EndFrame();                               // ... and ends: its total time and its allocations

    // The table: one row per phase (median, p95 and max in ms), the frame, heap allocations
    // per frame and the heap's live and peak size. Says so when no frame was recorded.
    void Print(std::ostream& out) const;

private:
    struct Phase {
        const char* key;
        std::string name;
        Distribution times{1e-7};  // seconds, exact to 0.1 µs below 25.6 µs
    };

    FrameStats() = default;
    size_t Row(const char* name);


    bool enabled_ = false;
    std::vector<Phase> phases_;
    Distribution frameTimes_{1e-7};
    Distribution allocations_{1.0};
    size_t nextNewRow_ = 0;  // where a phase first seen now goes: after the last one timed
    Clock::time_point frameStart_;
    int64_t allocationsAtStart_ = 0;
};

// Adds the time from its construction to its end to the row `name`, when the stats are on.
class PhaseTimer {
public:
    explicit PhaseTimer(const char* name)
        : name_(name), on_(FrameStats::Get().enabled()), start_(on_ ? FrameStats::Clock::now() : FrameStats::Clock::time_point()) {}
    ~PhaseTimer() {
        if (on_) FrameStats::Get().AddTime(name_, FrameStats::Clock::now() - start_);
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    const char* name_;
    bool on_;
    FrameStats::Clock::time_point start_;
};

}  // namespace hl
