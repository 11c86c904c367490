#pragma once
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tween.h"

// The tween facility: time-based changes of a value, position, rotation, scale, colour
// or alpha. Every tween has a target (a game object or component; tweens of a Transform
// target its game object) and ends with it: once Destroy is called on the target, the
// tween never steps again and none of its callbacks run.
//
// Timing. Tweens step in the frame's tween phase (after Update, timed calls and routines)
// on game time (Time::deltaTime), so time scale 0 freezes them; SetUpdate(true) moves one
// to unscaled time. A tween begins on the first frame after the one that created it, so
// a tween of 0 s (or one started from another tween's callback) completes on a later
// frame, never inside the call that starts it. A frame with no time passing advances
// nothing. The start value is read when the tween begins (after its delay); the last
// step sets the exact end value. Durations are seconds; negative or NaN counts as 0.
// A tween of 0 s that loops advances one loop per frame.
//
// Accessors (getters, setters and per-step callbacks) are bound to the target: they may
// capture it by pointer, since they never run once it is destroyed. A creator given an
// empty accessor, or a target already destroyed, starts nothing and returns a handle
// that names no tween.
namespace hl::tween {

// Plain values. The per-step callback receives the current value.
Tween Value(Object& target, float from, float to, float duration, std::function<void(float)> onValue);
// Whole numbers: each step passes the value rounded half to even; the last step passes `to`.
Tween Int(Object& target, int from, int to, float duration, std::function<void(int)> onValue);
// From the getter's value at the start to `end`.
Tween To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);

// Colours (rgba, 0..1). Alpha changes only the alpha of the colour, reading rgb fresh every step.
Tween Color(Object& target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
            const glm::vec4& end, float duration);
Tween Alpha(Object& target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
            float endAlpha, float duration);

// Anchored positions of user-interface rectangles. The one-axis forms leave the other axis as it is each step.
Tween AnchorPos(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                const glm::vec2& end, float duration);
Tween AnchorPosX(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                 float endX, float duration);
Tween AnchorPosY(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                 float endY, float duration);

// Positions, world or local (to the parent). The one-axis forms leave the other axes as they
// are each step, so something else may move them meanwhile. SetRelative() makes `end` a move by.
Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);

// Rotations, world or local. To an absolute rotation the tween turns the short way (at most 180°).
// Relative Euler degrees are added to the current Euler angles, so a turn by more than 180°
// goes the long way as asked; a relative quaternion turns by that rotation in the object's own frame.
Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween Rotate(Transform& transform, const glm::quat& end, float duration);
Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween LocalRotate(Transform& transform, const glm::quat& end, float duration);

// Local scale.
Tween Scale(Transform& transform, const glm::vec3& end, float duration);
Tween Scale(Transform& transform, float uniformEnd, float duration);

// Punches: the local scale or local position swings out by `punch` and back, ringing down,
// and ends exactly where it started. `vibrato` is swings per second (at least out and back);
// `elasticity` (0..1) is how far the swings go past the start the other way. The ease shapes
// the whole punch and is clamped to it, so an overshooting ease rings within the swings.
Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

// By target. Kill returns how many tweens it ended; with `complete` each one first gets its end
// value and OnComplete (see Tween::Kill). Tweens that those callbacks start are not killed.
int Kill(Object& target, bool complete = false);
int Kill(Transform& transform, bool complete = false);
bool IsTweening(const Object& target);  // has a tween that is running, paused or still in its delay
bool IsTweening(const Transform& transform);
void Pause(Object& target);
void Pause(Transform& transform);
void Play(Object& target);
void Play(Transform& transform);

int KillAll();      // ends every tween without completing it
int ActiveCount();  // tweens running or paused, over all targets

}  // namespace hl::tween
