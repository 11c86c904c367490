/*
 * Runs coroutines that pause on waits. Each co_await goes through an await_transform, which stores
 * what to wait for in the promise and suspends; Step later tests that wait and resumes the
 * coroutine once it is over. A nested routine is owned by its parent's promise and is stepped
 * through the parent.
 */
#include "engine/runtime/Routine.h"

#include <cstdlib>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace hl {
namespace {

std::suspend_always BeginWait(Routine::promise_type& p, Routine::WaitKind kind) {
    p.wait = kind;
    p.waitFrame = Time::frameCount();
    return {};
}

bool WaitIsOver(Routine::promise_type& p) {
    // A wait lasts at least until the next frame, even for zero seconds or a condition that
    // already holds.
    if (Time::frameCount() <= p.waitFrame) return false;
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame: return true;
        case Routine::WaitKind::GameSeconds: return Time::timeAsDouble() >= p.resumeAt - Time::kEpsilon;
        case Routine::WaitKind::RealSeconds: return Time::unscaledTimeAsDouble() >= p.resumeAt - Time::kEpsilon;
        case Routine::WaitKind::Until: return p.condition();
        // Testing this wait also advances the child by one step.
        case Routine::WaitKind::Child: return Routine::Step(p.child);
    }
    return true;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine threw; the game logic must not throw");
    std::abort();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    resumeAt = Time::timeAsDouble() + w.seconds;
    return BeginWait(*this, WaitKind::GameSeconds);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    resumeAt = Time::unscaledTimeAsDouble() + w.seconds;
    return BeginWait(*this, WaitKind::RealSeconds);
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) { return BeginWait(*this, WaitKind::Frame); }

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    condition = std::move(w.condition);
    return BeginWait(*this, WaitKind::Until);
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    child = nested.release();
    // The child starts at once and runs to its first wait in this same frame. Even if it finishes
    // here, the parent resumes on a later frame.
    RunUntilWait(child);
    return BeginWait(*this, WaitKind::Child);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) Destroy(handle_);
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) Destroy(handle_);
}

void Routine::RunUntilWait(Handle h) {
    if (h && !h.done()) h.resume();
}

bool Routine::Step(Handle h) {
    if (!h || h.done()) return true;
    promise_type& p = h.promise();
    if (!WaitIsOver(p)) return false;
    // The finished child is freed and its handle cleared before resuming, since the parent may
    // store a new child there.
    if (p.wait == WaitKind::Child) {
        Destroy(p.child);
        p.child = {};
    }
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    return h.done();
}

void Routine::Destroy(Handle h) {
    if (!h) return;
    // Nested routines go first, down the whole chain, because destroying a coroutine frame does
    // not free the raw child handle in its promise.
    if (h.promise().child) Destroy(h.promise().child);
    h.destroy();
}

}  // namespace hl
