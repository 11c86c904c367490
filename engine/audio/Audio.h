#pragma once

namespace hl {

// The global audio switch. While paused every sound stays silent and resumes where
// it stood; a full-screen advertisement pauses it. Main thread only.
class Audio {
public:
    static bool paused() { return paused_; }          // true while all audio is held
    static void SetPaused(bool on) { paused_ = on; }  // takes effect at once

private:
    static inline bool paused_ = false;
};

}  // namespace hl
