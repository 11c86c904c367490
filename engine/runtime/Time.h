#pragma once
#include <cstdint>

namespace hl {

// Frame clock. Game time = unscaled time × time scale; gameplay reads only these
// values. Set by World::Step once per frame; read-only to everything else.
class Time {
public:
    static constexpr double kEpsilon = 1e-9;          // slack for comparing accumulated seconds
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // a stalled frame counts as at most this long

    static float deltaTime() { return deltaTime_; }                // game seconds of this frame
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }  // real seconds of this frame
    static float smoothDeltaTime() { return smoothDeltaTime_; }    // game seconds, smoothed over frames
    static float time() { return static_cast<float>(time_); }      // game seconds since start
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }  // the loop's own clock
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static int64_t frameCount() { return frameCount_; }            // frames begun since start

    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale);  // takes effect from the next frame; negative or NaN reads as 0

    static int targetFrameRate() { return targetFrameRate_; }      // requested frames per second; -1 = as fast as vsync allows
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Advances the clock by one frame of `unscaledDelta` real seconds.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    static constexpr float kSmoothing = 0.2f;

    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float smoothDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline int targetFrameRate_ = -1;
};

}  // namespace hl
