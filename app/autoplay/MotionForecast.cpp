/*
 * Forecasts where a swinging box will be by assuming that its sideways motion repeats. Record
 * stores timed centre positions per box, Prune drops old ones, and CentreX looks up where the box
 * stood a whole number of periods earlier. The range and period of a track are worked out on
 * demand and cached in its summary, which must be reset whenever its samples change.
 */
#include "app/autoplay/MotionForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"

namespace hl::app {
namespace {

float CentreXOf(const Collider& box) { return box.bounds().center().x; }

constexpr size_t kReclaimAfter = 64;  // dropped samples before the front is reclaimed

}  // namespace

MotionForecast::MotionForecast() { tracks_.reserve(kTrackRoom); }

// Dropping a sample only advances first_; the costly shift of the remaining items happens once per
// kReclaimAfter drops.
void MotionForecast::History::pop_front() {
    ++first_;
    if (first_ < kReclaimAfter) return;
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
}

void MotionForecast::Record(Collider& box, double now) {
    const Ref<Collider> ref(&box);
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.box == ref; });
    if (it == tracks_.end()) {
        History history;
        // Takes a history prepared by Reserve while one is left, then falls back to a fresh one
        // that grows as it fills.
        if (!spare_.empty()) {
            history = std::move(spare_.back());
            spare_.pop_back();
        }
        tracks_.push_back({ref, std::move(history), std::nullopt});
        it = tracks_.end() - 1;
    }
    // Time stands still while an ad holds the time scale at 0: one sample per instant.
    if (!it->samples.empty() && it->samples.back().t >= now) return;
    it->samples.push_back({now, CentreXOf(box)});
    it->summary.reset();
}

void MotionForecast::Reserve(size_t boxes) {
    tracks_.reserve(std::max(kTrackRoom, boxes));
    spare_.reserve(boxes);
    while (spare_.size() < boxes) {
        spare_.emplace_back();
        spare_.back().Reserve();
    }
}

// Tracks of destroyed boxes go first. A live box that is no longer recorded keeps its track even
// when all its samples have aged out, so readers must handle an empty one.
void MotionForecast::Prune(double now) {
    std::erase_if(tracks_, [](const Track& t) { return !t.box; });
    for (Track& track : tracks_)
        while (!track.samples.empty() && track.samples.front().t < now - kWindowSeconds) {
            track.samples.pop_front();
            track.summary.reset();
        }
}

// The pointer leads into tracks_, so it must not be kept across Record or Prune, which can move or
// erase the elements.
const MotionForecast::Track* MotionForecast::Find(const Collider& box) const {
    for (const Track& track : tracks_)
        if (track.box == &box) return &track;
    return nullptr;
}

std::pair<float, float> MotionForecast::Range(const Collider& box) const {
    const Track* track = Find(box);
    // Without samples the range has no width and sits at the box's present centre.
    if (track == nullptr || track->samples.empty()) return {CentreXOf(box), CentreXOf(box)};
    const Summary& summary = SummaryOf(*track);
    return {summary.lo, summary.hi};
}

// Needs at least one sample, as lo and hi are dereferenced; callers check for that first.
const MotionForecast::Summary& MotionForecast::SummaryOf(const Track& track) {
    if (!track.summary) {
        const auto [lo, hi] = std::minmax_element(track.samples.begin(), track.samples.end(),
                                                  [](const Sample& a, const Sample& b) { return a.x < b.x; });
        track.summary = Summary{lo->x, hi->x, Period(track, lo->x, hi->x)};
    }
    return *track.summary;
}

// The time between the last two upward crossings of the middle of the swing: the
// swing is fastest there, so the crossing times are sharp.
std::optional<double> MotionForecast::Period(const Track& track, float lo, float hi) {
    const float middle = (lo + hi) * 0.5f;
    std::optional<double> last;
    for (size_t i = track.samples.size(); i-- > 1;) {  // from the newest back
        const Sample& a = track.samples[i - 1];
        const Sample& b = track.samples[i];
        // Strictly below, then at or above: b.x - a.x is positive, so the division is sound, and a
        // sample exactly on the middle is counted once.
        if (!(a.x < middle && b.x >= middle)) continue;
        // Interpolated between the samples: from x -0.2 at 2.0 s to 0.3 at 2.1 s with the middle
        // at 0, the crossing is at 2.04 s.
        const double crossing = a.t + (b.t - a.t) * (middle - a.x) / (b.x - a.x);
        if (last) return *last - crossing;
        last = crossing;
    }
    return std::nullopt;
}

float MotionForecast::XAt(const Track& track, double t) {
    const auto after = std::lower_bound(track.samples.begin(), track.samples.end(), t,
                                        [](const Sample& s, double time) { return s.t < time; });
    // Times outside the samples are clamped to the nearest end; past these checks both neighbours
    // exist.
    if (after == track.samples.begin()) return after->x;
    if (after == track.samples.end()) return track.samples.back().x;
    const Sample& a = *(after - 1);
    const Sample& b = *after;
    return a.x + (b.x - a.x) * static_cast<float>((t - a.t) / (b.t - a.t));
}

// Nullopt means that the box swings but cannot be forecast yet; a box that is still or has no
// samples gives its present centre.
std::optional<float> MotionForecast::CentreX(const Collider& box, double ahead) const {
    const Track* track = Find(box);
    if (track == nullptr || track->samples.empty()) return CentreXOf(box);
    const auto [lo, hi] = Range(box);
    if (hi - lo <= kStillTolerance) return CentreXOf(box);
    const std::optional<double> period = SummaryOf(*track).period;
    if (!period || *period <= 0.0) return std::nullopt;
    // The newest sample's time serves as now, so `ahead` counts from the last Record of this box.
    const double now = track->samples.back().t;
    // With a period of 2 s and 3 s ahead, ceil(1.5) gives 2 periods, 4 s back, so the answer is
    // where the box was 1 s ago.
    const double back = std::ceil(ahead / *period) * *period;  // whole periods, reaching into the past
    const double then = now + ahead - back;
    // XAt would clamp to the oldest sample here and pass off a wrong place as a forecast.
    if (then < track->samples.front().t) return std::nullopt;
    return XAt(*track, then);
}

}  // namespace hl::app
