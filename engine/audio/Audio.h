#pragma once

namespace hl {

// The global audio switch. While paused every sound stays silent and resumes where
// it stood; a full-screen advertisement pauses it. The switch lasts the launch (an
// ad open across a scene load keeps it); World::Reset turns it back on. Main thread only.
class Audio {
public:
    static bool paused() { return paused_; }          // true while all audio is held
    static void SetPaused(bool on) { paused_ = on; }  // takes effect at once

private:
    static bool paused_;  // defined beside its reset, so every user links the reset in
};

}  // namespace hl
