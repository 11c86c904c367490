#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace hl {

// Stepwise routines as C++20 coroutines. A component starts one with
// StartRoutine(Foo()); the body runs at once up to its first co_await, and
// later steps run in the frame's routine phase, after Update.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; Hide(); co_await NextFrame{}; Show(); }
//
// Waits count game time, so time scale 0 holds them. A routine ends with its
// component and stops when the component's object is deactivated.
struct WaitForSeconds { float seconds; };           // game seconds; 0 resumes on the next frame
struct WaitForSecondsRealtime { float seconds; };   // unscaled seconds
struct NextFrame {};                                  // the next frame's routine phase
// Checked once per frame, from the next frame on. With GCC 12 a condition that owns
// something (a lambda capturing a shared_ptr) must be a named local moved into the wait:
//   WaitUntil done{[op] { return op->isDone(); }};  co_await std::move(done);
// a temporary in the co_await expression itself is destroyed twice.
struct WaitUntil { std::function<bool()> condition; };

class Routine {
public:
    enum class WaitKind : uint8_t { None, Frame, GameSeconds, RealSeconds, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;        // Time value at which a seconds wait ends
        int64_t waitFrame = 0;      // frame in which the wait began; never resumes in that frame
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& nested);  // runs the nested routine to its end first
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(handle_, {}); }

    // Runs the routine until it waits for something; used when it starts.
    static void RunUntilWait(Handle h);
    // One frame's check of a waiting routine: resumes it if its wait is over. True once it has finished.
    static bool Step(Handle h);
    // Ends a routine and any nested routine it is waiting on.
    static void Destroy(Handle h);

private:
    Handle handle_;
};

}  // namespace hl
