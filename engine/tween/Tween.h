#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace hl {

// How a tween with several loops repeats.
enum class LoopType {
    Restart,  // every loop runs from the start value to the end value again
    Yoyo,     // loops alternate direction: start → end, end → start, ...; the way back mirrors the ease in time
};

// Handle to one tween, returned by the creators in engine/tween/Tweens.h. Cheap to copy
// and safe to keep after the tween has ended: it names the tween by slot and generation,
// so once the tween completes, is killed or loses its target, every call on the handle
// does nothing and the queries read false.
//
// The fluent setters are meant for the frame the tween is created in (it starts
// moving on the next frame); SetDelay and SetRelative have no effect once it has begun.
//
//   tween::MoveZ(transform(), z - 5.0f, 0.75f).SetEase(Ease::Linear).OnComplete([this] { Fall(); });
class Tween {
public:
    Tween() = default;  // names no tween

    bool IsActive() const;   // neither completed nor killed, and its target still exists (paused counts)
    bool IsPlaying() const;  // active and not paused
    int CompletedLoops() const;  // loops finished so far; 0 for an ended tween

    Tween& SetEase(Ease ease);                                       // default: kDefaultEase (OutQuad)
    Tween& SetDelay(float seconds);                                  // wait before the first loop only
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);   // -1 (any negative): forever; 0 counts as 1
    Tween& SetRelative(bool relative = true);                        // the end value is an offset from the start value
    Tween& SetUpdate(bool unscaled);                                 // true: runs on unscaled time, so time scale 0 does not hold it

    // Callbacks run on the main thread inside the frame's tween phase (or inside Kill/Complete).
    // They may start, kill or complete tweens, this one included, and destroy objects.
    Tween& OnUpdate(std::function<void()> callback);        // after every step that changed the value
    Tween& OnStepComplete(std::function<void()> callback);  // at the end of every loop, the last included
    Tween& OnComplete(std::function<void()> callback);      // once, when the last loop ends or on Complete

    // Ends the tween at once. With `complete` the value is set exactly to where the last loop
    // ends (for a tween looping forever: where the current loop ends) and OnComplete runs;
    // without, the value stays where it is and no callback runs.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();  // holds it where it is; it still counts as tweening
    void Play();   // resumes a paused tween

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace hl
