/*
 * Checks the two stages of destruction: handles and lookups treat an object as gone from the
 * Destroy call on, while its OnDisable and OnDestroy hooks wait for the end of the stepped frame.
 * Recorders write hook names to the fixture's log, and the tests step the world by hand and
 * compare the log's exact order. The log is often cleared after setup, so that only the hooks of
 * the frame under test remain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/HookRecorder.h"

namespace hl {
namespace {

using test::HookRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A recorder that also asks for a timed call and runs a routine.
class Busy : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    // Notes its name in the shared log, so a timed call shows up among the hooks.
    void Ping() { Note("Ping"); }
    // Never finishes by itself: it notes one tick after each wait for the next frame, so only
    // destruction can silence it in these tests.
    Routine Ticking() {
        for (;;) {
            co_await NextFrame{};
            Note("Tick");
        }
    }
};

class DestroyTest : public hl::test::FreshProcess {
protected:
    // Advances one frame of 1/60 s, which makes delays countable in frames: 0.05 s is three of
    // them.
    void Step() { World::Get().Step(1.0f / 60.0f); }

    // Recorders made by a test write here, so the order of entries across objects is the order in
    // which their hooks ran.
    std::vector<std::string> log;
};

TEST_F(DestroyTest, HandlesReadNullFromTheCallAndHooksRunAtTheEndOfTheFrame) {
    // Destroys its target from inside Update and reads both handles straight afterwards, while the
    // frame is still running.
    struct Killer : Component {
        Ref<GameObject> target;
        Ref<HookRecorder> targetComponent;
        std::vector<std::string>* log = nullptr;
        void Update() override {
            // Covers the first frame, when no target is set yet, and later frames, when the handle
            // reads null again.
            if (!target) return;
            Destroy(*target);
            log->push_back(target ? "target still there" : "target gone");
            log->push_back(targetComponent ? "component still there" : "component gone");
        }
    };
    auto& killer = GameObject::Create("Killer").AddComponent<Killer>();
    HookRecorder& victim = GameObject::Create("Victim").AddComponent<HookRecorder>("Victim", log);
    HookRecorder& after = GameObject::Create("After").AddComponent<HookRecorder>("After", log);
    killer.log = &log;
    // Gets the Start hooks out of the way while the killer has no target, so the second frame logs
    // only what the destruction causes.
    Step();
    killer.target = &victim.gameObject();
    killer.targetComponent = &victim;
    log.clear();

    Step();
    // The killer was created first, so its Update runs before the victim's turn; the victim's
    // Update is missing for that reason, while After goes on as usual.
    EXPECT_THAT(log, ElementsAre("target gone", "component gone", "After.Update", "After.LateUpdate", "Victim.OnDisable",
                                 "Victim.OnDestroy"))
        << "a destroyed object is not updated again, and its hooks run at the end of the frame";
    EXPECT_EQ(World::Get().Find("Victim"), nullptr);
    EXPECT_EQ(&after.gameObject(), World::Get().Find("After"));
}

TEST_F(DestroyTest, ChildrenAreDestroyedWithTheirParentChildrenFirst) {
    GameObject& parent = GameObject::Create("Parent");
    parent.AddComponent<HookRecorder>("Parent", log);
    GameObject& child = GameObject::Create("Child", &parent.transform());
    child.AddComponent<HookRecorder>("Child", log);
    GameObject& grandchild = GameObject::Create("Grandchild", &child.transform());
    grandchild.AddComponent<HookRecorder>("Grandchild", log);
    // Watches the deepest object, to show that the effect passes through more than one level.
    Ref<GameObject> grandchildRef = &grandchild;
    log.clear();

    Destroy(parent);
    EXPECT_FALSE(grandchildRef) << "children count as absent from the call on";
    Step();
    // The deepest object goes first, and each one gets both of its hooks before its parent gets
    // any.
    EXPECT_THAT(log, ElementsAre("Grandchild.OnDisable", "Grandchild.OnDestroy", "Child.OnDisable", "Child.OnDestroy",
                                 "Parent.OnDisable", "Parent.OnDestroy"));
    EXPECT_TRUE(World::Get().objects().empty());
}

TEST_F(DestroyTest, TimedCallsAndRoutinesOfADestroyedObjectNeverRun) {
    Busy& busy = GameObject::Create("Busy").AddComponent<Busy>("Busy", log);
    busy.Invoke(&Busy::Ping, 0.05f);
    busy.StartRoutine(busy.Ticking());
    // After one frame both are still pending: 1/60 s is short of the 0.05 s delay, and the routine
    // has no end.
    Step();
    log.clear();
    Destroy(busy.gameObject());
    // Ten frames are about 0.17 s, well past the delay, so a call that had survived would have
    // shown up.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_THAT(log, ElementsAre("Busy.OnDisable", "Busy.OnDestroy"));
}

TEST_F(DestroyTest, TimedCallsRunOnHiddenObjects) {
    Busy& busy = GameObject::Create("Busy").AddComponent<Busy>("Busy", log);
    // A zero delay still waits for a frame: the call is logged by the Step below, after the log
    // has been cleared.
    busy.Invoke(&Busy::Ping, 0.0f);
    busy.gameObject().SetActive(false);
    // Drops the hooks from waking and hiding; the recorder is hidden from here on, so Ping is the
    // only entry.
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("Busy.Ping"));
}

TEST_F(DestroyTest, DestroyingOneComponentLeavesTheObject) {
    GameObject& go = GameObject::Create("Go");
    HookRecorder& first = go.AddComponent<HookRecorder>("First", log);
    go.AddComponent<HookRecorder>("Second", log);
    Ref<GameObject> goRef = &go;
    Ref<HookRecorder> firstRef = &first;
    Step();
    log.clear();
    Destroy(first);
    // The handle to the component reads null while the one to its object stays good.
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(goRef);
    Step();
    // First is left out of the frame's updates at once, but its closing hooks come after Second
    // has finished the frame.
    EXPECT_THAT(log, ElementsAre("Second.Update", "Second.LateUpdate", "First.OnDisable", "First.OnDestroy"));
    EXPECT_EQ(go.GetComponent<HookRecorder>()->label(), "Second");
}

TEST_F(DestroyTest, ObjectThatNeverWokeGetsNoDestroyHook) {
    GameObject& hidden = GameObject::Create("Hidden");
    // Hiding must come before the recorder is added: on a shown object it would wake as soon as it
    // was attached, and would then be owed its closing hooks.
    hidden.SetActive(false);
    hidden.AddComponent<HookRecorder>("Hidden", log);
    Destroy(hidden);
    Step();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(DestroyTest, DestroyCalledInOnDestroyIsHonouredInTheSameFrame) {
    // Passes destruction on: the first object's OnDestroy destroys the second while end-of-frame
    // removal is already under way.
    struct Chain : HookRecorder {
        using HookRecorder::HookRecorder;
        Ref<GameObject> next;
        void OnDestroy() override {
            // Keeps the base's log entry, which the expected order relies on.
            HookRecorder::OnDestroy();
            if (next) Destroy(*next);
        }
    };
    Chain& first = GameObject::Create("First").AddComponent<Chain>("First", log);
    Chain& second = GameObject::Create("Second").AddComponent<Chain>("Second", log);
    first.next = &second.gameObject();
    Step();
    log.clear();
    Destroy(first.gameObject());
    Step();
    // Second still gets its updates because nothing has destroyed it by then; it is destroyed only
    // when First's hook runs, and yet is gone by the end of the same Step.
    EXPECT_THAT(log, ElementsAre("Second.Update", "Second.LateUpdate", "First.OnDisable", "First.OnDestroy",
                                 "Second.OnDisable", "Second.OnDestroy"));
    EXPECT_TRUE(World::Get().objects().empty());
}

TEST_F(DestroyTest, HandleStaysNullWhenTheSlotIsReused) {
    Ref<GameObject> old = &GameObject::Create("Old");
    Destroy(*old);
    Step();
    // New objects are made after the old one has been removed, giving its storage a chance to be
    // used again; the handle must not start pointing at one of them.
    for (int i = 0; i < 8; ++i) GameObject::Create("New");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

}  // namespace
}  // namespace hl
