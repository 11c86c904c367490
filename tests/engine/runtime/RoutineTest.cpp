/*
 * Drives coroutines and delayed calls on a component through fixed 0.1 s frames and checks the
 * exact frame in which each step ran. Starting a routine runs its body at once up to its first
 * wait; after that, stepping the world resumes it. The component writes frame-stamped lines to a
 * log, and the cases compare that log with the expected order. They cover time scaling, nesting,
 * stopping, hiding the owner, and the release of what a suspended routine holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// At normal time scale frame n ends at n x 0.1 s, which is how the frame numbers expected below
// are worked out.
constexpr float kStep = 0.1f;

// Writes "frame:what" lines so a test can see in which frame each step ran.
class Stepper : public Component {
public:
    std::vector<std::string> log;

    // The count is still 0 before the first Step, so lines written while a routine is being
    // started there carry "0:".
    void Note(const std::string& what) { log.push_back(std::to_string(Time::frameCount()) + ":" + what); }
    void Ping() { Note("ping"); }
    void Pong() { Note("pong"); }

    Routine WaitSeconds(float seconds) {
        Note("begin");
        co_await WaitForSeconds{seconds};
        Note("end");
    }
    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        Note("real");
    }
    Routine Frames() {
        co_await NextFrame{};
        Note("a");
        co_await NextFrame{};
        Note("b");
    }
    Routine Inner() {
        Note("inner begin");
        co_await WaitForSeconds{0.2f};
        Note("inner end");
    }
    Routine Outer() {
        Note("outer begin");
        co_await Inner();
        Note("outer end");
    }
    // The condition reads through a bare pointer, so the caller's flag must outlive the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Note("until");
    }
    // Each wait owns what it reads, as a review request or an ad result would.
    Routine UntilOwned(std::shared_ptr<bool> first, std::shared_ptr<bool> second) {
        WaitUntil firstDone{[first] { return *first; }};
        co_await std::move(firstDone);
        Note("first");
        WaitUntil secondDone{[second] { return *second; }};
        co_await std::move(secondDone);
        Note("second");
    }
    // It has no way out of its own, so it ends only when something stops it while it is suspended
    // at the wait.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Note("tick");
        }
    }
    // Hiding the object from inside the running body does not cut the body short: it carries on to
    // its next wait and is not resumed from there.
    Routine HideSelfThenGoOn() {
        co_await NextFrame{};
        Note("hiding");
        gameObject().SetActive(false);
        Note("after hiding");
        co_await NextFrame{};
        Note("must not run");
    }
    Routine StopSelfThenGoOn() {
        co_await NextFrame{};
        StopAllRoutines();
        Note("after stop");
        co_await NextFrame{};
        Note("must not run");
    }
    Routine HideSelfAtOnce() {
        gameObject().SetActive(false);
        co_await NextFrame{};
        Note("must not run");
    }
};

class RoutineTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        stepper = &GameObject::Create("Stepper").AddComponent<Stepper>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kStep);
    }

    Stepper* stepper = nullptr;
};

TEST_F(RoutineTest, TimedCallRunsOnceItsDelayHasPassed) {
    stepper->Invoke(&Stepper::Ping, 0.25f);
    EXPECT_TRUE(stepper->IsInvoking(&Stepper::Ping));
    EXPECT_FALSE(stepper->IsInvoking(&Stepper::Pong));
    Steps(5);
    // Frames end at 0.1, 0.2 and 0.3 s, and 0.3 is the first to reach 0.25. The two further frames
    // show that the call does not repeat.
    EXPECT_THAT(stepper->log, ElementsAre("3:ping")) << "due at 0.25 s: the frame ending at 0.3 s";
    EXPECT_FALSE(stepper->IsInvoking(&Stepper::Ping));
}

TEST_F(RoutineTest, CancelInvokeDropsOnlyThatMethod) {
    stepper->Invoke(&Stepper::Ping, 0.1f);
    stepper->Invoke(&Stepper::Pong, 0.1f);
    stepper->CancelInvoke(&Stepper::Ping);
    Steps(2);
    EXPECT_THAT(stepper->log, ElementsAre("1:pong"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesTimedCallsAndWaitsButNotRealtimeWaits) {
    stepper->Invoke(&Stepper::Ping, 0.15f);
    stepper->StartRoutine(stepper->WaitSeconds(0.15f));
    stepper->StartRoutine(stepper->WaitReal(0.15f));
    Time::SetTimeScale(0.0f);
    Steps(10);
    // Real time still gains 0.1 s a frame, so the 0.15 s real wait is over in frame 2, while the
    // game clock stays at 0.
    EXPECT_THAT(stepper->log, ElementsAre("0:begin", "2:real"));
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    Time::SetTimeScale(1.0f);
    Steps(2);
    // Only frames 11 and 12 move game time, to 0.1 and then 0.2 s, so both 0.15 s delays run out
    // in frame 12. The ten frozen frames count for nothing.
    EXPECT_THAT(stepper->log, ElementsAre("0:begin", "2:real", "12:ping", "12:end"));
}

TEST_F(RoutineTest, TimeScaleStretchesGameTime) {
    Time::SetTimeScale(0.5f);
    stepper->StartRoutine(stepper->WaitSeconds(0.1f));
    Steps(3);
    // At half scale each frame adds 0.05 s of game time, so a 0.1 s wait needs two frames instead
    // of one.
    EXPECT_THAT(stepper->log, ElementsAre("0:begin", "2:end"));
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kStep);
}

TEST_F(RoutineTest, WaitingZeroSecondsResumesOnTheNextFrame) {
    stepper->StartRoutine(stepper->WaitSeconds(0.0f));
    EXPECT_THAT(stepper->log, ElementsAre("0:begin")) << "the body runs at once up to its first wait";
    Steps(1);
    EXPECT_THAT(stepper->log, ElementsAre("0:begin", "1:end"));
}

TEST_F(RoutineTest, ZeroWaitStartedInUpdateResumesOnTheNextFrameNotThisOne) {
    struct Starter : Component {
        Stepper* target = nullptr;
        void Update() override {
            // Starting from inside Update matters: the zero wait is already due while frame 1 is
            // still running, yet it must not resume until frame 2.
            if (Time::frameCount() == 1) target->StartRoutine(target->WaitSeconds(0.0f));
        }
    };
    GameObject::Create("Starter").AddComponent<Starter>().target = stepper;
    Steps(3);
    EXPECT_THAT(stepper->log, ElementsAre("1:begin", "2:end"));
}

TEST_F(RoutineTest, NextFrameStepsOncePerFrame) {
    stepper->StartRoutine(stepper->Frames());
    Steps(3);
    EXPECT_THAT(stepper->log, ElementsAre("1:a", "2:b"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    stepper->StartRoutine(stepper->Outer());
    Steps(4);
    // The inner body starts in the same frame without a wait of its own, its 0.2 s is up in frame
    // 2, and the outer body goes on in that same frame rather than one later.
    EXPECT_THAT(stepper->log, ElementsAre("0:outer begin", "0:inner begin", "2:inner end", "2:outer end"));
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrame) {
    bool flag = false;
    stepper->StartRoutine(stepper->Until(&flag));
    Steps(2);
    EXPECT_THAT(stepper->log, IsEmpty());
    flag = true;
    Steps(1);
    EXPECT_THAT(stepper->log, ElementsAre("3:until"));
}

TEST_F(RoutineTest, ConditionsThatOwnTheirStateSurviveSuccessiveWaits) {
    auto first = std::make_shared<bool>(false);
    auto second = std::make_shared<bool>(false);
    stepper->StartRoutine(stepper->UntilOwned(first, second));
    *first = true;
    // The first condition holds in frame 1. The second is then awaited and found false in frame 2,
    // so its state has to stay alive across frames until it is set for frame 3.
    Steps(2);
    *second = true;
    Steps(1);
    EXPECT_THAT(stepper->log, ElementsAre("1:first", "3:second"));
    // A count of 1 is this test's own pointer; the copies in the routine's parameters and in the
    // conditions' captures must all be gone.
    EXPECT_EQ(first.use_count(), 1);  // the finished routine let go of both
    EXPECT_EQ(second.use_count(), 1);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    const uint64_t ticking = stepper->StartRoutine(stepper->Forever());
    stepper->StartRoutine(stepper->Frames());
    Steps(1);
    // The id returned by StartRoutine picks out the one to stop; the other routine, started on the
    // same component, still reaches its second step.
    stepper->StopRoutine(ticking);
    Steps(2);
    EXPECT_THAT(stepper->log, ElementsAre("1:tick", "1:a", "2:b"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButNotTimedCalls) {
    stepper->StartRoutine(stepper->Forever());
    stepper->Invoke(&Stepper::Ping, 0.25f);
    Steps(1);
    // The object is hidden for frames 2 and 3. The timed call falls due at 0.25 s and still fires
    // in frame 3, but the ticking routine stays silent even in frames 4 and 5, after the object is
    // shown again.
    stepper->gameObject().SetActive(false);
    Steps(2);
    stepper->gameObject().SetActive(true);
    Steps(2);
    EXPECT_THAT(stepper->log, ElementsAre("1:tick", "3:ping")) << "routines do not come back when shown again";
}

TEST_F(RoutineTest, RoutineOnAHiddenObjectDoesNotStart) {
    stepper->gameObject().SetActive(false);
    // An id of 0 means that nothing was started, and showing the object later does not make up for
    // it.
    EXPECT_EQ(stepper->StartRoutine(stepper->Forever()), 0u);
    stepper->gameObject().SetActive(true);
    Steps(2);
    EXPECT_THAT(stepper->log, IsEmpty());
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnObjectFinishesItsStepThenStops) {
    stepper->StartRoutine(stepper->HideSelfThenGoOn());
    Steps(3);
    EXPECT_THAT(stepper->log, ElementsAre("1:hiding", "1:after hiding"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepThenStops) {
    stepper->StartRoutine(stepper->StopSelfThenGoOn());
    Steps(3);
    EXPECT_THAT(stepper->log, ElementsAre("1:after stop"));
}

TEST_F(RoutineTest, RoutineThatHidesItsObjectBeforeItsFirstWaitStops) {
    stepper->StartRoutine(stepper->HideSelfAtOnce());
    // StartRoutine has already run the body to its first wait, so the object was hidden during
    // that call. Showing it again before any frame proves the routine was dropped, not paused.
    stepper->gameObject().SetActive(true);
    Steps(2);
    EXPECT_THAT(stepper->log, IsEmpty());
}

// A routine's locals may reach its component when they go; that must happen before the component is freed.
struct Holder : Component {
    // These flags are static because they are read after the component itself is gone.
    static inline bool freed = false;
    static inline bool guardSawOwner = false;
    struct Guard {
        ~Guard() { guardSawOwner = !freed; }
    };
    ~Holder() override { freed = true; }
    Routine Hold() {
        // The guard lives in the coroutine's frame. As the loop never ends, its destructor runs
        // only when the suspended routine is destroyed.
        Guard guard;
        for (;;) co_await NextFrame{};
    }
};

TEST_F(RoutineTest, RoutineLocalsAreDestroyedWhileTheirComponentStillExists) {
    Holder::freed = false;
    Holder::guardSawOwner = false;
    auto& holder = GameObject::Create("Holder").AddComponent<Holder>();
    holder.StartRoutine(holder.Hold());
    Steps(1);
    Destroy(holder.gameObject());
    Steps(2);
    EXPECT_TRUE(Holder::freed);
    // The Holder destructor sets freed before any base class destructor runs, so letting the
    // routine go as late as the Component base would already fail this check.
    EXPECT_TRUE(Holder::guardSawOwner);
}

}  // namespace
}  // namespace hl
