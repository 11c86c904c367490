#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/runtime/Ref.h"

namespace hl {
class Collider;
}

namespace hl::app {

// Where a swinging hazard will be across the track. It watches each box's centre X
// over the last seconds of game time; once the swing has repeated, a time ahead is
// read off the same point one or more periods back. A box that has not moved is
// forecast where it is.
class MotionForecast {
public:
    MotionForecast();

    // Records the centre X of `box` at game time `now`; call once a frame per box watched.
    void Record(Collider& box, double now);
    // Drops boxes that are gone and samples older than the window.
    void Prune(double now);
    // Makes the histories of `boxes` boxes now, so that first sight of them allocates nothing.
    void Reserve(size_t boxes);

    // Centre X of `box` `ahead` game seconds after the last record. Nothing while it
    // moves but no full swing has been seen yet.
    std::optional<float> CentreX(const Collider& box, double ahead) const;
    // Lowest and highest centre X seen in the window (its current X when unwatched).
    std::pair<float, float> Range(const Collider& box) const;

    static constexpr double kWindowSeconds = 6.0;   // history kept per box
    static constexpr float kStillTolerance = 0.01f;  // world units of motion that count as standing still
    static constexpr size_t kTrackRoom = 64;          // boxes watched before the list grows
    static constexpr size_t kHistoryRoom = 512;       // samples a box's history holds before it grows: the window at 60 Hz and more

private:
    struct Sample {
        double t;
        float x;
    };
    // What the samples say, worked out once per change of them: the planner asks many times a frame.
    struct Summary {
        float lo = 0, hi = 0;          // lowest and highest centre X
        std::optional<double> period;  // see Period
    };
    // Samples oldest first: a vector whose dropped front is reclaimed in place now and then,
    // so a steady window allocates nothing.
    class History {
    public:
        using const_iterator = std::vector<Sample>::const_iterator;
        const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(first_); }
        const_iterator end() const { return items_.end(); }
        size_t size() const { return items_.size() - first_; }
        bool empty() const { return size() == 0; }
        const Sample& operator[](size_t i) const { return items_[first_ + i]; }
        const Sample& front() const { return items_[first_]; }
        const Sample& back() const { return items_.back(); }
        void push_back(const Sample& s) {
            if (items_.empty()) Reserve();
            items_.push_back(s);
        }
        void Reserve() { items_.reserve(kHistoryRoom); }
        void pop_front();

    private:
        std::vector<Sample> items_;
        size_t first_ = 0;  // samples before this were dropped
    };
    struct Track {
        Ref<Collider> box;
        History samples;
        mutable std::optional<Summary> summary;  // cleared whenever the samples change
    };

    const Track* Find(const Collider& box) const;
    static const Summary& SummaryOf(const Track& track);
    static std::optional<double> Period(const Track& track, float lo, float hi);
    static float XAt(const Track& track, double t);

    std::vector<Track> tracks_;
    std::vector<History> spare_;  // made by Reserve, taken by boxes first seen
};

}  // namespace hl::app
