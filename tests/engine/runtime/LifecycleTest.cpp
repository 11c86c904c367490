/*
 * Pins down when lifecycle hooks run and in what order across objects. Recorders append hook names
 * to the fixture's log, and the tests create, hide, move or destroy objects, step the world by
 * hand and compare the log. A frame runs its Start calls first, then the Updates, then the
 * LateUpdates, whereas waking and enabling happen at once outside a scene builder or build scope.
 * A second group checks the active state inherited through the hierarchy, and the last tests cover
 * searches and visits by type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/HookRecorder.h"

namespace hl {
namespace {

using test::HookRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a function in its Update, once.
class OnUpdate : public Component {
public:
    // Takes ownership of the function; whatever it captures must stay alive until the first
    // Update.
    explicit OnUpdate(std::function<void()> run) : run_(std::move(run)) {}
    void Update() override {
        // The member is emptied before the function is called, so it can't run a second time, and
        // the function taken out lives until the call returns.
        if (run_) std::exchange(run_, nullptr)();
    }

private:
    std::function<void()> run_;
};

class LifecycleTest : public hl::test::FreshProcess {
protected:
    // The world outlives the fixture, so a builder that captured this fixture would be left with a
    // dangling pointer; an empty one takes its place under the same scene number.
    void TearDown() override {
        FreshProcess::TearDown();
        World::Get().RegisterScene(1, [] {});  // the builder below refers to this fixture
    }

    // Makes an object with one recorder, both under the same label. Outside a builder or build
    // scope a shown object wakes here, so Awake and OnEnable are in the log before this returns.
    HookRecorder& Recorded(const std::string& label, Transform* parent = nullptr) {
        return GameObject::Create(label, parent).AddComponent<HookRecorder>(label, log);
    }
    void Step() { World::Get().Step(1.0f / 60.0f); }

    std::vector<std::string> log;
};

TEST_F(LifecycleTest, SceneObjectsAllWakeInCreationOrderBeforeAnyStarts) {
    World::Get().RegisterScene(1, [this] {
        // The three are made inside the builder, so none of them wakes while it runs, and the log
        // is still empty at its last line.
        Recorded("A");
        Recorded("B");
        Recorded("C");
        EXPECT_THAT(log, IsEmpty()) << "objects of a scene wait for the builder to finish";
    });
    World::Get().LoadScene(1);
    Step();
    // Each object gets Awake and OnEnable together before the next one wakes. No Start is seen in
    // this frame; it comes with the next Step.
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"));
    log.clear();
    Step();
    // The hooks go phase by phase, not object by object: C has started before A is updated for the
    // first time.
    EXPECT_THAT(log, ElementsAre("A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                                 "B.LateUpdate", "C.LateUpdate"));
}

// The test switch that runs each start pass newest first; the rest of the frame keeps
// creation order, and a component woken by a Start waits for the next pass.
TEST_F(LifecycleTest, AReversedStartOrderStartsNewestFirstUntilTheNextReset) {
    // Creates another object from its own Start, to show what a reversed pass does with a
    // component that wakes while it runs.
    struct Maker : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override {
            log->push_back("Maker.Start");
            GameObject::Create("Made").AddComponent<HookRecorder>("Made", *log);
        }
    };
    World::Get().SetStartOrder(World::StartOrder::Reversed);
    World::Get().RegisterScene(1, [this] {
        Recorded("A");
        Recorded("B");
        // The log pointer is set inside the builder, well before Start reads it.
        GameObject::Create("Maker").AddComponent<Maker>().log = &log;
    });
    World::Get().LoadScene(1);
    Step();
    log.clear();
    Step();
    // The pass runs Maker, B, A. Made wakes in the middle of it but isn't started, and without a
    // Start it gets no Update in this frame either. Updates keep creation order, A before B.
    EXPECT_THAT(log, ElementsAre("Maker.Start", "Made.Awake", "Made.OnEnable", "B.Start", "A.Start", "A.Update", "B.Update",
                                 "A.LateUpdate", "B.LateUpdate"));
    log.clear();
    Step();
    // Made gets its Start in the following pass and then takes its place last in the updates, as
    // the newest object.
    EXPECT_THAT(log, ElementsAre("Made.Start", "A.Update", "B.Update", "Made.Update", "A.LateUpdate", "B.LateUpdate",
                                 "Made.LateUpdate"));

    // Puts the start order back to oldest first as well as emptying the world, which C and D below
    // confirm.
    World::Get().Reset();
    log.clear();
    Recorded("C");
    Recorded("D");
    Step();
    // C and D were made outside a scene, so they woke when created and could start in the very
    // first frame.
    EXPECT_THAT(log, ElementsAre("C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable", "C.Start", "D.Start", "C.Update",
                                 "D.Update", "C.LateUpdate", "D.LateUpdate"));
}

TEST_F(LifecycleTest, BuilderCanSetFieldsBeforeAwake) {
    struct Reader : Component {
        int value = 0;
        // Starts at -1 so that an Awake that never ran can be told from one that saw the default
        // 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reader* reader = nullptr;
    {
        // Holds waking back until the closing brace. Without the scope, Awake would run inside
        // AddComponent and see 0, before the 7 is assigned.
        World::BuildScope scope;
        reader = &GameObject::Create("R").AddComponent<Reader>();
        reader->value = 7;
    }
    EXPECT_EQ(reader->seenInAwake, 7);
}

TEST_F(LifecycleTest, ObjectCreatedDuringPlayWakesAtOnceAndStartsBeforeItsNextUpdate) {
    // The spawner is created before Old, so its Update comes first and Old's Update follows in the
    // same frame.
    GameObject::Create("Spawner").AddComponent<OnUpdate>([this] {
        log.push_back("spawn");
        Recorded("New");
        log.push_back("spawned");
    });
    Recorded("Old");
    Step();
    // The new object's wake entries fall between "spawn" and "spawned", which shows that creation
    // itself runs them. New has missed this frame's start pass.
    EXPECT_THAT(log, ElementsAre("Old.Awake", "Old.OnEnable", "Old.Start", "spawn", "New.Awake", "New.OnEnable", "spawned",
                                 "Old.Update", "Old.LateUpdate"))
        << "created during Update: woken at once, but not updated in that frame";
    log.clear();
    Step();
    // After its Start, New is updated in the same frame, behind the older object.
    EXPECT_THAT(log, ElementsAre("New.Start", "Old.Update", "New.Update", "Old.LateUpdate", "New.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInStartStartsInTheSamePass) {
    struct Maker : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override { GameObject::Create("Made").AddComponent<HookRecorder>("Made", *log); }
    };
    auto& maker = GameObject::Create("Maker").AddComponent<Maker>();
    // Start needs this pointer, and may safely be given it here because Start waits for the first
    // Step.
    maker.log = &log;
    Step();
    // Unlike an object made in Update, this one is still caught by the running start pass, so it
    // is also updated in its first frame.
    EXPECT_THAT(log, ElementsAre("Made.Awake", "Made.OnEnable", "Made.Start", "Made.Update", "Made.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectShownInStartStartsInTheSamePassOnlyIfCreatedAfterTheShower) {
    struct Shower : Component {
        // These are plain pointers, so the listed objects must still exist when Start runs.
        std::vector<GameObject*> show;
        void Start() override {
            for (GameObject* o : show) o->SetActive(true);
        }
    };
    HookRecorder& before = Recorded("Before");
    before.gameObject().SetActive(false);
    auto& shower = GameObject::Create("Shower").AddComponent<Shower>();
    HookRecorder& after = Recorded("After");
    after.gameObject().SetActive(false);
    // The order is opposite to that of creation, so the log can tell the order of showing from the
    // order of starting.
    shower.show = {&after.gameObject(), &before.gameObject()};
    log.clear();  // both woke when made, and were hidden before their first start pass
    Step();
    // OnEnable follows the list, After then Before. The pass moves forward in creation order and
    // has already gone by Before's place, so only After is still reached.
    EXPECT_THAT(log, ElementsAre("After.OnEnable", "Before.OnEnable", "After.Start", "After.Update", "After.LateUpdate"));
    log.clear();
    Step();
    // Before gets its Start one frame late and then leads the updates, since its place comes from
    // creation and not from when it was shown.
    EXPECT_THAT(log, ElementsAre("Before.Start", "Before.Update", "After.Update", "Before.LateUpdate", "After.LateUpdate"));
}

// Only LateUpdate of its own; Update comes from the recorder it extends.
class LateOnly : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    // Notes a different word from the base's hook, so the log proves that the override ran in its
    // place.
    void LateUpdate() override { Note("Late"); }
};

TEST_F(LifecycleTest, InheritedAndOwnPerFrameHooksBothRunInCreationOrder) {
    GameObject::Create("L").AddComponent<LateOnly>("L", log);
    Recorded("R");
    Step();
    log.clear();
    Step();
    // L gets the Update it inherits and its own late hook, and keeps its place ahead of R in both
    // phases.
    EXPECT_THAT(log, ElementsAre("L.Update", "R.Update", "L.Late", "R.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDoesNotWakeUntilShown) {
    GameObject& hidden = GameObject::Create("Hidden");
    // Hidden before the recorder is added, so there is nothing awake to disable and the log stays
    // empty.
    hidden.SetActive(false);
    hidden.AddComponent<HookRecorder>("Hidden", log);
    Step();
    Step();
    EXPECT_THAT(log, IsEmpty());
    hidden.SetActive(true);
    // Showing the object wakes it inside the call, without waiting for a frame; only Start is left
    // for the next Step.
    EXPECT_THAT(log, ElementsAre("Hidden.Awake", "Hidden.OnEnable"));
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("Hidden.Start", "Hidden.Update", "Hidden.LateUpdate"));
}

TEST_F(LifecycleTest, ChildUnderHiddenParentWakesWhenTheParentIsShown) {
    GameObject& model = GameObject::Create("Model");
    model.SetActive(false);
    // The child is created switched on, but under a hidden parent that isn't enough to wake it.
    HookRecorder& garment = Recorded("Garment", &model.transform());
    // The three readings differ: the object's own flag is on, yet it is inactive because of its
    // parent, and its component counts as not active although nothing disabled it.
    EXPECT_TRUE(garment.gameObject().activeSelf());
    EXPECT_FALSE(garment.gameObject().activeInHierarchy());
    EXPECT_FALSE(garment.isActiveAndEnabled());
    Step();
    EXPECT_THAT(log, IsEmpty());

    model.SetActive(true);
    EXPECT_TRUE(garment.gameObject().activeInHierarchy());
    // Showing the parent wakes the child during the call, for the first time.
    EXPECT_THAT(log, ElementsAre("Garment.Awake", "Garment.OnEnable"));

    log.clear();
    model.SetActive(false);
    // Hiding a parent reaches the child's component as OnDisable, and it does so at once.
    EXPECT_THAT(log, ElementsAre("Garment.OnDisable"));
    EXPECT_TRUE(garment.gameObject().activeSelf()) << "the child's own flag is untouched";
}

TEST_F(LifecycleTest, ChildSwitchedOffItselfStaysAsleepWhenTheParentIsShown) {
    GameObject& parent = GameObject::Create("Parent");
    parent.SetActive(false);
    HookRecorder& child = Recorded("Child", &parent.transform());
    // Turns off the child's own flag as well, so two switches now keep it asleep and showing the
    // parent releases only one.
    child.gameObject().SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, MovingUnderAHiddenParentDisables) {
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    HookRecorder& item = Recorded("Item");
    log.clear();
    // A change of parent counts as a change of visibility, and the hook runs inside the call.
    item.transform().SetParent(&hidden.transform());
    EXPECT_THAT(log, ElementsAre("Item.OnDisable"));
    log.clear();
    item.transform().SetParent(nullptr);
    // Back at the top level the component is enabled again, but Awake isn't repeated.
    EXPECT_THAT(log, ElementsAre("Item.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    GameObject& go = GameObject::Create("Go");
    HookRecorder* recorder = nullptr;
    {
        // The scope gives time to disable the component before it wakes; otherwise OnEnable would
        // already have run.
        World::BuildScope scope;
        recorder = &go.AddComponent<HookRecorder>("C", log);
        recorder->SetEnabled(false);
    }
    // Awake depends on the object being shown, not on the component being enabled, so it runs here
    // without OnEnable.
    EXPECT_THAT(log, ElementsAre("C.Awake"));
    Step();
    EXPECT_THAT(log, ElementsAre("C.Awake"));
    recorder->SetEnabled(true);
    Step();
    // Enabling supplies the missing OnEnable, and Start follows in the next frame, just before the
    // first Update.
    EXPECT_THAT(log, ElementsAre("C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"));
}

TEST_F(LifecycleTest, StartRunsOnceAcrossHideAndShow) {
    HookRecorder& r = Recorded("R");
    Step();
    // Hiding and showing again runs the disable and enable hooks, which are cleared below; what
    // matters is that Start doesn't come back with them.
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("R.Update", "R.LateUpdate"));
}

TEST_F(LifecycleTest, FindObjectsOfTypeListsLiveShownObjectsInCreationOrder) {
    HookRecorder& a = Recorded("A");
    HookRecorder& b = Recorded("B");
    HookRecorder& c = Recorded("C");
    HookRecorder& d = Recorded("D");
    b.gameObject().SetActive(false);
    // No frame is stepped in this test, so C is still waiting for removal while the searches run.
    Destroy(c.gameObject());

    auto labels = [](const std::vector<HookRecorder*>& found) {
        std::vector<std::string> out;
        for (auto* r : found) out.push_back(r->label());
        return out;
    };
    // By default both the hidden B and the destroyed C are left out.
    EXPECT_THAT(labels(World::Get().FindObjectsOfType<HookRecorder>()), ElementsAre("A", "D"));
    // Passing true brings back hidden objects but not destroyed ones.
    EXPECT_THAT(labels(World::Get().FindObjectsOfType<HookRecorder>(true)), ElementsAre("A", "B", "D"));
    // With several matches, the oldest shown object is the one returned.
    EXPECT_EQ(World::Get().FindObjectOfType<HookRecorder>(), &a);
    EXPECT_EQ(World::Get().Find("D"), &d.gameObject());
    EXPECT_EQ(World::Get().Find("B"), nullptr) << "Find sees only active objects";
    EXPECT_EQ(World::Get().Find("C"), nullptr) << "a destroyed object counts as absent at once";
}

// A three-level chain root / middle / leaf (the leaf with a child of its own) and a
// second root `other`; each case switches or moves something and reads every object.
struct ActivityCase {
    // Also serves as the test's name suffix, so it must be unique in the suite and made only of
    // letters, digits or underscores.
    const char* name;
    // Gets no access to the leaf's child: its state can change only through its parents, which is
    // what the fourth expected value checks.
    std::function<void(GameObject& root, GameObject& middle, GameObject& leaf, GameObject& other)> change;
    std::vector<bool> expected;  // root, middle, leaf, leaf's child, other
};

// LifecycleTest is already a test fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second test base.
class HierarchyActivityTest : public LifecycleTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(HierarchyActivityTest, ActiveInHierarchyFollowsEveryParentAfterTheChange) {
    GameObject& root = GameObject::Create("root");
    GameObject& middle = GameObject::Create("middle", &root.transform());
    GameObject& leaf = GameObject::Create("leaf", &middle.transform());
    GameObject& below = GameObject::Create("below", &leaf.transform());
    GameObject& other = GameObject::Create("other");
    // The change is made after the whole chain exists, and the flags are read with no frame in
    // between, so the inherited state must be right as soon as the calls return.
    GetParam().change(root, middle, leaf, other);
    const std::vector<bool> active{root.activeInHierarchy(), middle.activeInHierarchy(), leaf.activeInHierarchy(),
                                   below.activeInHierarchy(), other.activeInHierarchy()};
    EXPECT_EQ(active, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HierarchyActivityTest,
    ::testing::Values(
        ActivityCase{"nothing", [](auto&, auto&, auto&, auto&) {}, {true, true, true, true, true}},
        ActivityCase{"rootHidden", [](GameObject& r, auto&, auto&, auto&) { r.SetActive(false); },
                     {false, false, false, false, true}},
        ActivityCase{"rootHiddenAndShown",
                     [](GameObject& r, auto&, auto&, auto&) {
                         // Hiding and then showing must restore the whole chain below, as no
                         // object in it was switched off by itself.
                         r.SetActive(false);
                         r.SetActive(true);
                     },
                     {true, true, true, true, true}},
        ActivityCase{"middleHiddenThenRootHiddenAndShown",
                     [](GameObject& r, GameObject& m, auto&, auto&) {
                         // Middle's own flag is off before root is toggled, so showing root must
                         // stop at middle: root reads true while middle, leaf and leaf's child
                         // read false.
                         m.SetActive(false);
                         r.SetActive(false);
                         r.SetActive(true);
                     },
                     {true, false, false, false, true}},
        ActivityCase{"leafMovedUnderHiddenRoot",
                     [](auto&, auto&, GameObject& l, GameObject& o) {
                         o.SetActive(false);
                         // The moved leaf takes its child along, so both turn inactive with the
                         // hidden root they now belong to.
                         l.transform().SetParent(&o.transform());
                     },
                     {true, true, false, false, false}},
        ActivityCase{"leafMovedOutFromUnderHiddenMiddle",
                     [](auto&, GameObject& m, GameObject& l, GameObject& o) {
                         m.SetActive(false);
                         // The leaf was hidden only through middle, so under the shown root it
                         // becomes active again, and its child with it.
                         l.transform().SetParent(&o.transform());
                     },
                     {true, false, true, true, true}},
        ActivityCase{"hiddenLeafMadeARoot",
                     [](auto&, auto&, GameObject& l, auto&) {
                         l.SetActive(false);
                         // Losing its parent doesn't switch the leaf on: its own flag is still
                         // off.
                         l.transform().SetParent(nullptr);
                     },
                     {true, true, false, false, true}},
        ActivityCase{"middleMovedUnderItsOwnLeafIsRefused",
                     [](GameObject& r, GameObject& m, GameObject& l, auto&) {
                         l.SetActive(false);
                         // Accepting this would make a loop of middle and leaf. Had middle moved,
                         // it would now hang under a hidden leaf and read false; the expected true
                         // shows that it stayed under root.
                         m.transform().SetParent(&l.transform());
                         // Toggling root sends a change down the chain after the refused move, so
                         // the flags are worked out again from the parents actually in place.
                         r.SetActive(false);
                         r.SetActive(true);
                     },
                     {true, true, false, false, true}}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, SearchesByTypeFollowObjectsMadeAndDestroyedSinceTheLastOne) {
    // Runs a new search on each call, so the calls below compare successive answers to the same
    // query.
    auto labels = [] {
        std::vector<std::string> out;
        for (auto* r : World::Get().FindObjectsOfType<HookRecorder>()) out.push_back(r->label());
        return out;
    };
    HookRecorder& a = Recorded("A");
    Recorded("B");
    EXPECT_THAT(labels(), ElementsAre("A", "B"));
    Step();
    // Destroyed but not yet removed when C is made, so the next search has to drop one object and
    // pick up another at the same time.
    Destroy(a.gameObject());
    Recorded("C");
    EXPECT_THAT(labels(), ElementsAre("B", "C"));
    Step();  // A is gone from memory now
    Recorded("D");
    EXPECT_THAT(labels(), ElementsAre("B", "C", "D"));
    // Empties the world between two searches; the last one must find E alone, with nothing left
    // from earlier answers.
    World::Get().Reset();
    Recorded("E");
    EXPECT_THAT(labels(), ElementsAre("E"));
}

// Sees another kind of component first found during a visit; a base class to search by.
class Finder : public Component {};
// Found only through its base class, so the search for Finder has to match a subclass.
class LateFinder : public Finder {};

TEST_F(LifecycleTest, VisitingByTypeSkipsWhatTheVisitMakesAndSurvivesNewSearches) {
    Recorded("A");
    Recorded("B");
    GameObject::Create("F").AddComponent<LateFinder>();
    std::vector<std::string> visited;
    World::Get().ForEachObjectOfType<HookRecorder>([&](HookRecorder& r) {
        // The visited labels are collected and compared after the visit, so an extra or a missing
        // visit shows up in the list.
        visited.push_back(r.label());
        Recorded(r.label() + "'");                                  // not visited in this call
        EXPECT_NE(World::Get().FindObjectOfType<Finder>(), nullptr);  // a type first searched for now
    });
    EXPECT_THAT(visited, ElementsAre("A", "B"));
    // Two originals and the two made during the visit, A' and B': a later search sees the objects
    // that the visit itself skipped.
    EXPECT_EQ(World::Get().FindObjectsOfType<HookRecorder>().size(), 4u);
}

}  // namespace
}  // namespace hl
