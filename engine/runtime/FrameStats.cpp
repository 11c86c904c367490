/*
 * Gathers timings and allocation counts into fixed-size histograms and prints their median, 95th
 * percentile and maximum. One shared instance holds everything: between BeginFrame and EndFrame,
 * AddTime files each phase under its row, and EndFrame adds the frame's own time and allocation
 * count. Times are kept in seconds and turned into milliseconds only when printed. There is no
 * lock, so calls must not overlap across threads.
 */
#include "engine/runtime/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/runtime/HeapCounter.h"
#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {

// Bin and BinValue must share this ratio, since the second undoes the first; each logarithmic bin
// is 1.02 times as wide as the one before.
constexpr double kLogStep = 1.02;
constexpr double kMs = 1e3;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kP95 = 0.95;
constexpr double kMedian = 0.5;

// --stats measures one launch.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, [] { FrameStats::Get().Clear(); });

void PrintRow(std::ostream& out, const std::string& name, const FrameStats::Distribution& d) {
    char line[160];
    std::snprintf(line, sizeof line, "%-24s %10.3f %10.3f %10.3f\n", name.c_str(), d.Percentile(kMedian) * kMs,
                  d.Percentile(kP95) * kMs, d.max() * kMs);
    out << line;
}

}  // namespace

FrameStats::Distribution::Distribution(double unit) : unit_(unit), bins_(kLinearBins + kLogBins, 0) {}

// With a unit of 1e-7 s, 1 ms is 10000 units, past the 256 linear bins: ln(10000 / 256) / ln(1.02)
// is about 185.1, so it lands in bin 256 + 185 = 441. Negative values fall in bin 0 and huge ones
// in the last bin, 1455.
size_t FrameStats::Distribution::Bin(double value) const {
    const double units = std::max(0.0, value / unit_);
    if (units < kLinearBins) return static_cast<size_t>(units);
    const double step = std::log(units / kLinearBins) / std::log(kLogStep);
    return kLinearBins + std::min(static_cast<size_t>(step), static_cast<size_t>(kLogBins - 1));
}

double FrameStats::Distribution::BinValue(size_t bin) const {
    if (bin < kLinearBins) return static_cast<double>(bin) * unit_;
    const double low = kLinearBins * std::pow(kLogStep, static_cast<double>(bin - kLinearBins));
    return low * std::sqrt(kLogStep) * unit_;  // the middle of the bin, on the log scale
}

void FrameStats::Distribution::Add(double value) {
    ++bins_[Bin(value)];
    ++count_;
    sum_ += value;
    max_ = std::max(max_, value);
}

double FrameStats::Distribution::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    // The smallest value with at least `fraction` of the samples at or below it.
    const auto wanted = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(count_))));
    int64_t seen = 0;
    for (size_t bin = 0; bin < bins_.size(); ++bin) {
        seen += bins_[bin];
        // A bin's middle can lie above every sample: a lone sample of 1 ms would read back as
        // about 1.008 ms, so the result is held to the exact maximum.
        if (seen >= wanted) return std::min(BinValue(bin), max_);
    }
    return max_;
}

FrameStats& FrameStats::Get() {
    static FrameStats stats;
    return stats;
}

void FrameStats::Enable() { enabled_ = true; }

void FrameStats::Clear() {
    enabled_ = false;
    phases_.clear();
    nextNewRow_ = 0;
    frameTimes_ = Distribution(1e-7);
    allocations_ = Distribution(1.0);
}

size_t FrameStats::Row(const char* name) {
    for (size_t i = 0; i < phases_.size(); ++i)
        if (phases_[i].key == name) return i;
    // The same text can have another address in another source file, so the text decides before a
    // new row is made.
    for (size_t i = 0; i < phases_.size(); ++i)
        if (phases_[i].name == name) return i;
    // With rows A and B and A timed last, nextNewRow_ is 1 and a new C goes in between them.
    const size_t at = std::min(nextNewRow_, phases_.size());
    phases_.insert(phases_.begin() + static_cast<std::ptrdiff_t>(at), Phase{name, name});
    return at;
}

void FrameStats::AddTime(const char* name, Clock::duration elapsed) {
    const size_t row = Row(name);
    phases_[row].times.Add(std::chrono::duration<double>(elapsed).count());
    nextNewRow_ = row + 1;
}

// Enable has to come before this call for the frame to count, as EndFrame measures from the start
// stored here.
void FrameStats::BeginFrame() {
    if (!enabled_) return;
    frameStart_ = Clock::now();
    nextNewRow_ = 0;
    allocationsAtStart_ = HeapCounter::allocations();
}

void FrameStats::EndFrame() {
    if (!enabled_) return;
    frameTimes_.Add(std::chrono::duration<double>(Clock::now() - frameStart_).count());
    allocations_.Add(static_cast<double>(HeapCounter::allocations() - allocationsAtStart_));
}

void FrameStats::Print(std::ostream& out) const {
    if (frameTimes_.count() == 0) {
        out << "frame statistics: no frame was run\n";
        return;
    }
    out << "frame statistics over " << frameTimes_.count() << " frames, times in ms\n";
    char header[160];
    std::snprintf(header, sizeof header, "%-24s %10s %10s %10s\n", "phase", "median", "p95", "max");
    out << header;
    for (const Phase& phase : phases_) PrintRow(out, phase.name, phase.times);
    PrintRow(out, "frame", frameTimes_);
    // Without the replaced operators the heap figures all read 0, so they are left out rather than
    // printed as measurements.
    if (!HeapCounter::counting()) {
        out << "heap allocations per frame: not counted in this build\n";
        return;
    }
    char line[200];
    std::snprintf(line, sizeof line, "heap allocations per frame: median %.0f, p95 %.0f, max %.0f, mean %.2f\n",
                  allocations_.Percentile(kMedian), allocations_.Percentile(kP95), allocations_.max(), allocations_.mean());
    out << line;
    std::snprintf(line, sizeof line, "heap through operator new: live %.1f MB, peak %.1f MB\n",
                  static_cast<double>(HeapCounter::liveBytes()) / kMegabyte,
                  static_cast<double>(HeapCounter::peakBytes()) / kMegabyte);
    out << line;
    if (!HeapCounter::countsApart()) return;
    std::snprintf(line, sizeof line, "heap of the game, the GL driver's apart: live %.1f MB, peak %.1f MB\n",
                  static_cast<double>(HeapCounter::ownLiveBytes()) / kMegabyte,
                  static_cast<double>(HeapCounter::ownPeakBytes()) / kMegabyte);
    out << line;
}

}  // namespace hl
