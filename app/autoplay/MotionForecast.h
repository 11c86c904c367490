#pragma once
#include <deque>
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
    // Records the centre X of `box` at game time `now`; call once a frame per box watched.
    void Record(Collider& box, double now);
    // Drops boxes that are gone and samples older than the window.
    void Prune(double now);

    // Centre X of `box` `ahead` game seconds after the last record. Nothing while it
    // moves but no full swing has been seen yet.
    std::optional<float> CentreX(const Collider& box, double ahead) const;
    // Lowest and highest centre X seen in the window (its current X when unwatched).
    std::pair<float, float> Range(const Collider& box) const;

    static constexpr double kWindowSeconds = 6.0;   // history kept per box
    static constexpr float kStillTolerance = 0.01f;  // world units of motion that count as standing still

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
    struct Track {
        Ref<Collider> box;
        std::deque<Sample> samples;  // oldest first
        mutable std::optional<Summary> summary;  // cleared whenever the samples change
    };

    const Track* Find(const Collider& box) const;
    static const Summary& SummaryOf(const Track& track);
    static std::optional<double> Period(const Track& track, float lo, float hi);
    static float XAt(const Track& track, double t);

    std::vector<Track> tracks_;
};

}  // namespace hl::app
