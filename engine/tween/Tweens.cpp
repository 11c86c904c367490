/*
 * Turns each public tween call into one filled-in record of the TweenSystem. A creator that takes
 * accessors checks them first, then Start gets a record for the target's object and a small lambda
 * writes the fields that the chosen kind uses. Nothing is stepped or written to the target here:
 * the system does that later from the record, and the caller keeps only a Tween handle. Transform
 * overloads pass on the transform's game object, so creating, killing, pausing and querying
 * through a transform all meet on the same target. The calls at the end hold no state and go
 * straight to the one system.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/tween/TweenSystem.h"

namespace hl::tween {
namespace {

using Kind = TweenSystem::Kind;
using Record = TweenSystem::Record;

constexpr int kMinimumSwings = 2;  // a punch goes out and comes back at the least

// Creates a record and lets `fill` set its kind-specific fields; a destroyed target gets no tween.
template <class Fill> Tween Start(Kind kind, Object& target, float duration, Fill&& fill) {
    // The handle stays in its default state, naming no tween, when Create returns null. The fill
    // function runs before this function returns, which is why the lambdas below may capture
    // arguments by reference and move accessors out of them.
    Tween handle;
    if (Record* r = TweenSystem::Get().Create(kind, target, duration, &handle)) fill(*r);
    return handle;
}

// Returns true when the caller must stop. Callers test before Start, so a rejected call leaves no
// half-filled record in the pool. The creator name is only for the log line.
bool Missing(bool accessorsGiven, const char* creator) {
    if (accessorsGiven) return false;
    Log::Error("tween::{}: getter or setter missing, no tween started", creator);
    return true;
}

// Writes the end value into the component that the axis names, and the record's axis tells the
// system which one counts. MoveZ to 5 gives axis 2 and `to` = (0, 0, 5, 0); those zeros are not
// destinations for x and y.
Tween MoveAxis(Kind kind, Transform& transform, int axis, float end, float duration) {
    return Start(kind, transform.gameObject(), duration, [&](Record& r) {
        r.axis = axis;
        r.to[axis] = end;
    });
}

// An anchored position moving to `to` on `axis` (or on both).
Tween Anchor(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, int axis,
             const glm::vec4& to, float duration, const char* creator) {
    // Both accessors are needed: the getter supplies the start value and the setter receives each
    // step. The test must come before the moves below, which empty the parameters.
    if (Missing(getter && setter, creator)) return {};
    return Start(Kind::Anchor, target, duration, [&](Record& r) {
        r.axis = axis;
        r.to = to;
        r.getVec2 = std::move(getter);
        r.setVec2 = std::move(setter);
    });
}

// Interpolating between rotations needs unit length, so a quaternion of length 2 is scaled back to
// 1 here. The Euler flag stays false, which makes a later relative change count as a rotation
// rather than as added degrees.
Tween RotateTo(Kind kind, Transform& transform, const glm::quat& end, float duration) {
    return Start(kind, transform.gameObject(), duration, [&](Record& r) { r.turn = glm::normalize(end); });
}

// Keeps the end in two forms, because the caller can still ask for a relative tween through the
// returned handle. A quaternion cannot tell 270° from -90° about an axis, so the raw degrees are
// kept for relative turns, while `turn` holds the absolute end.
Tween RotateEuler(Kind kind, Transform& transform, const glm::vec3& degrees, float duration) {
    return Start(kind, transform.gameObject(), duration, [&](Record& r) {
        r.euler = true;
        r.to = glm::vec4(degrees, 0.0f);
        r.turn = Transform::QuatFromEuler(degrees);
    });
}

// Here `to` holds the size of the swing away from the start, not an end value.
Tween Punch(Kind kind, Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Start(kind, transform.gameObject(), duration, [&](Record& r) {
        r.to = glm::vec4(punch, 0.0f);
        // Turns swings per second into a whole count for the punch: 10 per second over 0.5 s gives
        // 5, while over 0.1 s it gives 1, raised to 2. The cap is applied before rounding, so a
        // very long duration still fits an int.
        const double swings = std::max(0, vibrato) * static_cast<double>(r.duration);
        r.vibrato = std::max(kMinimumSwings, static_cast<int>(std::lround(std::min(swings, 1e6))));
        // NaN is tested first because clamp works by comparison and would let it through.
        r.elasticity = std::clamp(std::isnan(elasticity) ? 0.0f : elasticity, 0.0f, 1.0f);
    });
}

}  // namespace

Tween Value(Object& target, float from, float to, float duration, std::function<void(float)> onValue) {
    if (Missing(static_cast<bool>(onValue), "Value")) return {};
    return Start(Kind::Value, target, duration, [&](Record& r) {
        r.from.x = from;
        r.to.x = to;
        r.setFloat = std::move(onValue);
    });
}

// The ends are kept as ints because a float cannot hold every large one: 16777217 would become
// 16777216.
Tween Int(Object& target, int from, int to, float duration, std::function<void(int)> onValue) {
    if (Missing(static_cast<bool>(onValue), "Int")) return {};
    return Start(Kind::Int, target, duration, [&](Record& r) {
        r.intFrom = from;
        r.intTo = to;
        r.setInt = std::move(onValue);
    });
}

Tween To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
    if (Missing(getter && setter, "To")) return {};
    // No start value is stored; it comes from the getter when the tween begins.
    return Start(Kind::Float, target, duration, [&](Record& r) {
        r.to.x = end;
        r.getFloat = std::move(getter);
        r.setFloat = std::move(setter);
    });
}

Tween Color(Object& target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
            const glm::vec4& end, float duration) {
    if (Missing(getter && setter, "Color")) return {};
    return Start(Kind::Color, target, duration, [&](Record& r) {
        r.to = end;
        r.getVec4 = std::move(getter);
        r.setVec4 = std::move(setter);
    });
}

Tween Alpha(Object& target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
            float endAlpha, float duration) {
    if (Missing(getter && setter, "Alpha")) return {};
    return Start(Kind::Alpha, target, duration, [&](Record& r) {
        // Only the alpha slot of `to` is set; the zeros left in rgb are not a colour to reach.
        r.to.a = endAlpha;
        r.getVec4 = std::move(getter);
        r.setVec4 = std::move(setter);
    });
}

Tween AnchorPos(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                const glm::vec2& end, float duration) {
    return Anchor(target, std::move(getter), std::move(setter), TweenSystem::kAllAxes, glm::vec4(end, 0.0f, 0.0f),
                  duration, "AnchorPos");
}

Tween AnchorPosX(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                 float endX, float duration) {
    // The slot that holds the end value must match the axis number: x for 0 here, y for 1 in the
    // next function.
    return Anchor(target, std::move(getter), std::move(setter), 0, glm::vec4(endX, 0.0f, 0.0f, 0.0f), duration,
                  "AnchorPosX");
}

Tween AnchorPosY(Object& target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                 float endY, float duration) {
    return Anchor(target, std::move(getter), std::move(setter), 1, glm::vec4(0.0f, endY, 0.0f, 0.0f), duration,
                  "AnchorPosY");
}

Tween Move(Transform& transform, const glm::vec3& end, float duration) {
    return Start(Kind::Position, transform.gameObject(), duration, [&](Record& r) { r.to = glm::vec4(end, 0.0f); });
}
Tween MoveX(Transform& transform, float end, float duration) { return MoveAxis(Kind::Position, transform, 0, end, duration); }
Tween MoveY(Transform& transform, float end, float duration) { return MoveAxis(Kind::Position, transform, 1, end, duration); }
Tween MoveZ(Transform& transform, float end, float duration) { return MoveAxis(Kind::Position, transform, 2, end, duration); }

Tween LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return Start(Kind::LocalPosition, transform.gameObject(), duration,
                 [&](Record& r) { r.to = glm::vec4(end, 0.0f); });
}
Tween LocalMoveX(Transform& transform, float end, float duration) {
    return MoveAxis(Kind::LocalPosition, transform, 0, end, duration);
}
Tween LocalMoveY(Transform& transform, float end, float duration) {
    return MoveAxis(Kind::LocalPosition, transform, 1, end, duration);
}
Tween LocalMoveZ(Transform& transform, float end, float duration) {
    return MoveAxis(Kind::LocalPosition, transform, 2, end, duration);
}

Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return RotateEuler(Kind::Rotation, transform, eulerDegrees, duration);
}
Tween Rotate(Transform& transform, const glm::quat& end, float duration) {
    return RotateTo(Kind::Rotation, transform, end, duration);
}
Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return RotateEuler(Kind::LocalRotation, transform, eulerDegrees, duration);
}
Tween LocalRotate(Transform& transform, const glm::quat& end, float duration) {
    return RotateTo(Kind::LocalRotation, transform, end, duration);
}

Tween Scale(Transform& transform, const glm::vec3& end, float duration) {
    return Start(Kind::Scale, transform.gameObject(), duration, [&](Record& r) { r.to = glm::vec4(end, 0.0f); });
}
Tween Scale(Transform& transform, float uniformEnd, float duration) {
    // A uniform end of 2 becomes (2, 2, 2), so all three axes are driven even if they start out
    // different.
    return Scale(transform, glm::vec3(uniformEnd), duration);
}

Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(Kind::PunchScale, transform, punch, duration, vibrato, elasticity);
}
Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(Kind::PunchPosition, transform, punch, duration, vibrato, elasticity);
}

int Kill(Object& target, bool complete) { return TweenSystem::Get().KillTarget(target, complete); }
// Reaches tweens started with the game object itself as target too, not just those started through
// this transform.
int Kill(Transform& transform, bool complete) { return Kill(transform.gameObject(), complete); }
bool IsTweening(const Object& target) { return TweenSystem::Get().IsTweening(target); }
bool IsTweening(const Transform& transform) { return IsTweening(transform.gameObject()); }
void Pause(Object& target) { TweenSystem::Get().SetPaused(target, true); }
void Pause(Transform& transform) { Pause(transform.gameObject()); }
void Play(Object& target) { TweenSystem::Get().SetPaused(target, false); }
void Play(Transform& transform) { Play(transform.gameObject()); }
int KillAll() { return TweenSystem::Get().KillAll(); }
int ActiveCount() { return TweenSystem::Get().ActiveCount(); }

}  // namespace hl::tween
