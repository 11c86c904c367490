/*
 * Runs the game frame by frame and carries each object and component from creation through waking,
 * starting and updating to destruction. Creation and activity changes feed a start queue; the
 * start pass moves components from there into the update lists, which Step walks between the
 * systems, timed calls and routines. Destruction is two-step: marking sets flags during the frame,
 * and the flush at its end runs the hooks, clears the lists of plain pointers and then frees the
 * memory. Those lists are kept in serial order, so game code may create, hide or destroy things
 * from inside a hook while a pass is under way.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <cstring>

#include "engine/runtime/FrameStats.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Time.h"

namespace hl {
namespace {
// Reserved capacity, not a limit: a 257th entry still fits, at the price of a reallocation.
constexpr size_t kWaitingRoom = 256;
}  // namespace

// Room for the timed calls and routines a busy scene has waiting, so the first ones in play grow nothing.
World::World() {
    timedCalls_.reserve(kWaitingRoom);
    routines_.reserve(kWaitingRoom);
}

World& World::Get() {
    static World world;
    return world;
}

World::BuildScope::BuildScope() { ++World::Get().buildDepth_; }

// Only the outermost scope wakes anything: closing the inner of two takes the depth from 2 to 1
// and returns. At depth 0, components created by an Awake below no longer wait but wake inside
// RegisterComponent.
World::BuildScope::~BuildScope() {
    World& w = World::Get();
    if (--w.buildDepth_ > 0) return;
    // Waking may create objects that wake at once; take the list first.
    std::vector<Component*> waking;
    waking.swap(w.pendingWake_);
    for (Component* c : waking) {
        // An Awake earlier in this loop may have destroyed, hidden or already woken this one. A
        // hidden one is not lost: ApplyActivity wakes it when its object is shown.
        if (c->destroyRequested() || c->awoken_ || !c->gameObject().activeInHierarchy()) continue;
        w.Wake(*c);
    }
}

// The new serial is the highest so far, so appending keeps the name's list in creation order. The
// parent is set without keeping the world pose, so the object's local values count from the
// parent.
GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject()));
    GameObject& go = *objects_.back();
    go.serial_ = ++lastObjectSerial_;
    go.name_ = std::move(name);
    ListNamed(go.name_).objects.push_back(&go);
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

World::NameList& World::ListNamed(const std::string& name) {
    auto [entry, made] = byName_.try_emplace(name);
    if (made) entry->second.name = &entry->first;
    return entry->second;
}

// A list queued for the sweep stays until the sweep, which drops it if it is left empty then.
void World::LeaveOut(GameObject& object) {
    // Looks the list up by the name the object still has, so Rename must call this before it
    // overwrites name_.
    const auto entry = byName_.find(object.name_);
    std::erase(entry->second.objects, &object);
    if (entry->second.objects.empty() && !entry->second.holdsDestroyed) byName_.erase(entry);
}

void World::Rename(GameObject& object, std::string name) {
    if (name == object.name_) return;
    LeaveOut(object);
    object.name_ = std::move(name);
    NameList& list = ListNamed(object.name_);
    // A renamed object may be older than some already listed, so it goes in by serial: number 5
    // joining a list of 2 and 9 lands between them.
    auto at = std::upper_bound(list.objects.begin(), list.objects.end(), object.serial_,
                               [](uint64_t serial, const GameObject* other) { return serial < other->serial_; });
    list.objects.insert(at, &object);
}

// Returns the live list, not a copy. Creating, renaming or sweeping an object of this name can
// change it or remove it, so a caller that does so while looping needs its own copy.
const std::vector<GameObject*>& World::Named(std::string_view name) const {
    static const std::vector<GameObject*> none;
    auto it = byName_.find(name);
    return it == byName_.end() ? none : it->second.objects;
}

void World::QueueNameSweep(const GameObject& destroyed) {
    NameList& list = byName_.find(destroyed.name_)->second;
    // The flag queues a list once however many of its objects die, and stops LeaveOut from erasing
    // a list that namesToSweep_ still points to.
    if (list.holdsDestroyed) return;
    list.holdsDestroyed = true;
    namesToSweep_.push_back(&list);
}

// Reads a flag on each listed object, so it has to run before the flush frees them.
void World::SweepDestroyedNames() {
    for (NameList* list : namesToSweep_) {
        std::erase_if(list->objects, [](const GameObject* go) { return go->destroyRequested_; });
        list->holdsDestroyed = false;
        if (list->objects.empty()) byName_.erase(byName_.find(*list->name));
    }
    namesToSweep_.clear();
}

// Ids count up from 0 without gaps, because they index registries_ directly.
size_t World::NextTypeId() {
    static size_t next = 0;
    return next++;
}

bool World::Listed(const Component& c, bool includeInactive) {
    return !c.destroyRequested() && (includeInactive || c.gameObject().activeInHierarchy());
}

// Brings a type's list up to date by testing only components newer than the last search: with
// seenUpTo at 40 and lastSerial_ at 43, just 41 to 43 are looked at. The result refers into
// registries_, which the resize can move, so don't hold it across a search for another type.
const std::vector<Component*>& World::ComponentsOfType(size_t typeId, bool (*isA)(const Component&)) const {
    if (typeId >= registries_.size()) registries_.resize(typeId + 1);
    TypeRegistry& registry = registries_[typeId];
    if (registry.seenUpTo == lastSerial_) return registry.members;
    // Components are listed by serial, so the unseen ones are a tail.
    auto unseen = std::upper_bound(components_.begin(), components_.end(), registry.seenUpTo,
                                   [](uint64_t serial, const Component* c) { return serial < c->serial_; });
    for (; unseen != components_.end(); ++unseen)
        if (isA(**unseen)) registry.members.push_back(*unseen);
    registry.seenUpTo = lastSerial_;
    return registry.members;
}

// A component on a hidden object is listed but neither woken nor queued; ApplyActivity wakes it
// when the object is first shown.
void World::RegisterComponent(Component& c) {
    c.serial_ = ++lastSerial_;
    components_.push_back(&c);
    if (!c.gameObject().activeInHierarchy() || c.gameObject().destroyRequested()) return;
    if (buildDepth_ > 0)
        pendingWake_.push_back(&c);
    else
        Wake(c);
}

// The component counts as awoken before Awake runs, so an activity change made inside Awake does
// not wake it a second time.
void World::Wake(Component& c) {
    c.awoken_ = true;
    QueueStart(c);
    c.Awake();
    // Awake may have destroyed, disabled or hidden the component, in which case OnEnable is not
    // due now.
    if (c.destroyRequested() || !c.enabled_ || !c.gameObject().activeInHierarchy()) return;
    c.enabledCalled_ = true;
    c.OnEnable();
}

// enabledCalled_ makes repeated requests for the same state do nothing. It changes before the hook
// runs, so a hook that switches the component again sees the new state.
void World::SetComponentActive(Component& c, bool active) {
    if (active && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!active && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void World::ApplyActivity(GameObject& root, bool active) {
    // Hooks may show or hide objects in turn: each depth of that has lists of its own, kept.
    if (activityLists_.size() <= activityDepth_) activityLists_.emplace_back();
    ActivityLists& lists = activityLists_[activityDepth_++];
    // Gives the depth back on every way out, so the lists of this level are free for the next
    // call.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{activityDepth_};
    // Components are visited parent first, in attach order; a child that is itself
    // switched off keeps its state.
    std::vector<Component*>& visit = lists.visit;
    std::vector<GameObject*>& stack = lists.stack;
    visit.clear();
    stack.assign(1, &root);
    // The whole subtree is collected before any hook runs, since hooks may change the hierarchy
    // being walked. Children are pushed last to first: for A and B, A is popped first and its
    // descendants come before B.
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go != &root && !go->activeSelf()) continue;
        for (auto& c : go->components_) visit.push_back(c.get());
        const auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (Component* c : visit) {
        // A hook of an earlier component in the list may have destroyed this one; its memory stays
        // until the flush.
        if (c->destroyRequested()) continue;
        if (active) {
            if (!c->awoken_) {
                if (buildDepth_ > 0)
                    pendingWake_.push_back(c);
                else
                    Wake(*c);
            } else if (c->enabled_) {
                SetComponentActive(*c, true);
            }
        } else {
            if (c->awoken_) SetComponentActive(*c, false);
            // Hiding ends the component's routines for good, even if it was disabled or never
            // woke; showing the object again does not resume them. Its timed calls are left alone.
            StopRoutines(*c, 0);
        }
    }
}

// Marks the object, its components and everything below it, but runs no hook and frees nothing. A
// child attached after this is marked by RunDestroyHooks.
void World::MarkDestroyed(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyPending_ = true;
    for (auto& c : object.components_) c->destroyRequested_ = true;
    for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
}

void World::MarkDestroyed(Component& component) {
    component.destroyRequested_ = true;
    // Without this flag the flush would pass over the object and never look at its components.
    component.owner_->holdsDestroyedComponent_ = true;
    destroyPending_ = true;
}

// The clock moves first, so everything in the frame reads the same time. Destruction and scene
// loading come last, when no pass is walking the lists: a scene requested during frame 10 is built
// at the end of frame 10, and its components start in frame 11.
void World::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    PhaseTimer logic("logic, all of the above");  // its row follows the phases it sums
    {
        PhaseTimer timer("start");
        RunStartPass();
    }
    RunSystems(Phase::BeforeUpdate);
    {
        PhaseTimer timer("update");
        RunUpdates(false);
    }
    {
        PhaseTimer timer("timed calls, routines");
        RunTimedCalls();
        RunRoutines();
    }
    RunSystems(Phase::AfterUpdate);
    {
        PhaseTimer timer("late update");
        RunUpdates(true);
    }
    RunSystems(Phase::AfterLateUpdate);
    RunSystems(Phase::EndOfFrame);
    {
        PhaseTimer timer("destroy, scene load");
        FlushDestroyed();
        LoadPendingScene();
    }
}

// Components can start out of creation order, for example when an old one was hidden at first, so
// appending would not keep the order.
void World::InsertBySerial(std::vector<Component*>& list, Component& c) {
    auto at = std::upper_bound(list.begin(), list.end(), c.serial_,
                               [](uint64_t serial, const Component* other) { return serial < other->serial_; });
    list.insert(at, &c);
}

void World::QueueStart(Component& c) {
    auto at = std::upper_bound(startQueue_.begin(), startQueue_.end(), c.serial_,
                               [](uint64_t serial, const Component* other) { return serial < other->serial_; });
    // Woken during the pass: one created before the pass's place starts next frame, as it would
    // have in a walk over every component; the pass keeps its place on the component it is at.
    if (starting_ && static_cast<size_t>(at - startQueue_.begin()) <= startCursor_) ++startCursor_;
    // With the pass at index 2, an insertion at index 1 moves the current component to 3, and the
    // cursor has moved to 3 with it. Otherwise the next step would visit the same component again.
    startQueue_.insert(at, &c);
}

// A component that is not active and enabled stays in the queue and is tried again on the next
// pass. One that starts joins the update lists at once, so its first Update comes in the same
// frame.
void World::StartComponent(Component& c) {
    if (c.started_ || !c.isActiveAndEnabled()) return;
    c.started_ = true;
    if (c.hasUpdate_) InsertBySerial(updaters_, c);
    if (c.hasLateUpdate_) InsertBySerial(lateUpdaters_, c);
    c.Start();
}

void World::RunStartPass() {
    if (startOrder_ == StartOrder::Reversed) {
        RunReversedStartPass();
        return;
    }
    // Index loop: components woken by a Start also start in this pass if created after it.
    starting_ = true;
    for (startCursor_ = 0; startCursor_ < startQueue_.size(); ++startCursor_) StartComponent(*startQueue_[startCursor_]);
    starting_ = false;
    std::erase_if(startQueue_, [](const Component* c) { return c->started_; });
}

// The queue as the pass finds it, newest first; a component woken meanwhile is queued for the next pass.
void World::RunReversedStartPass() {
    // A copy, because a Start may wake components and so insert into startQueue_ during the loop.
    const std::vector<Component*> due(startQueue_.rbegin(), startQueue_.rend());
    for (Component* c : due) StartComponent(*c);
    std::erase_if(startQueue_, [](const Component* c) { return c->started_; });
}

void World::RunUpdates(bool late) {
    const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
    const size_t count = list.size();  // only the start pass adds to the lists
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Checked just before each call, as an earlier Update in this pass may have hidden,
        // disabled or destroyed this one.
        if (!c->isActiveAndEnabled()) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

// A delay of 0.5 asked for at time 10 is due at 10.5; a negative or NaN delay counts as 0. The
// method is kept as raw bytes so that CancelCalls and HasCall can compare it.
void World::ScheduleCall(Component& owner, Component::Thunk thunk, const unsigned char* method, float delay) {
    TimedCall call{Ref<Component>(&owner), Time::timeAsDouble() + std::max(0.0f, delay), thunk, {}};
    std::memcpy(call.method, method, Component::kMethodSize);
    timedCalls_.push_back(call);
}

// A null method cancels all of the owner's calls. Entries are only emptied here, since
// RunTimedCalls may be walking the list by index; it erases them when it finishes.
void World::CancelCalls(const Component& owner, const unsigned char* method) {
    for (TimedCall& call : timedCalls_) {
        if (call.owner.get() != &owner) continue;
        if (method == nullptr || std::memcmp(call.method, method, Component::kMethodSize) == 0) call.owner.reset();
    }
}

// A call that is being run has already lost its owner, so from inside its own method this is false
// unless it was scheduled again.
bool World::HasCall(const Component& owner, const unsigned char* method) const {
    for (const TimedCall& call : timedCalls_)
        if (call.owner.get() == &owner && std::memcmp(call.method, method, Component::kMethodSize) == 0) return true;
    return false;
}

void World::RunTimedCalls() {
    // Calls scheduled while this runs wait for the next frame; due ones run in the order they were asked for.
    const size_t count = timedCalls_.size();
    const double now = Time::timeAsDouble();
    for (size_t i = 0; i < count; ++i) {
        TimedCall& call = timedCalls_[i];
        Component* owner = call.owner.get();
        // The slack keeps a call from slipping a whole frame when the summed frame times land a
        // rounding error short of its due time.
        if (owner == nullptr || call.due > now + Time::kEpsilon) continue;
        call.owner.reset();
        // Run from a copy: the method may schedule another call, which can move the vector and
        // leave `call` dangling.
        const TimedCall run = call;
        run.thunk(*owner, run.method);
    }
    std::erase_if(timedCalls_, [](const TimedCall& c) { return !c.owner; });
}

// Runs the routine up to its first wait at once. Returns 0 if it is empty or its owner is hidden
// or destroyed; one that ends in that first run still returns its id, though nothing is left to
// stop. The released handle is owned here, so each way out either destroys it or lists it.
uint64_t World::AddRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    const uint64_t id = nextRoutineId_++;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested()) {
        Routine::Destroy(h);
        return 0;
    }
    Routine::RunUntilWait(h);
    // Its first step may have hidden or destroyed its own object, before it was listed to be stopped.
    if (h.done() || !owner.gameObject().activeInHierarchy() || owner.destroyRequested()) {
        Routine::Destroy(h);
        return id;
    }
    routines_.push_back({Ref<Component>(&owner), id, h});
    return id;
}

void World::StopRoutines(const Component& owner, uint64_t id) {
    // Matched by identity, so a destroyed component's routines end before the component is freed.
    for (RunningRoutine& r : routines_) {
        if (!r.handle || !(r.owner == &owner) || (id != 0 && r.id != id)) continue;
        // A coroutine may only be destroyed while suspended, so the one now running is flagged and
        // RunRoutines destroys it after the step.
        if (r.handle == steppingRoutine_) {
            stopSteppingRoutine_ = true;  // it is running now; it ends when this step of it returns
            continue;
        }
        Routine::Destroy(r.handle);
        // The entry stays, emptied, because RunRoutines may be indexing this list; it is erased at
        // the end of that pass or by the flush.
        r.handle = {};
    }
}

void World::RunRoutines() {
    // Routines added during the pass lie beyond this count and get their next step in the next
    // frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // The handle is copied out and the entry reached by index afterwards, because a step can
        // start another routine and move the vector.
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        if (!routines_[i].owner) {
            Routine::Destroy(h);
            routines_[i].handle = {};
            continue;
        }
        steppingRoutine_ = h;
        stopSteppingRoutine_ = false;
        const bool finished = Routine::Step(h);
        steppingRoutine_ = {};
        if (finished || stopSteppingRoutine_) {
            Routine::Destroy(h);
            routines_[i].handle = {};
        }
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

void World::RunSystems(Phase phase) {
    auto it = systems_.find(phase);
    if (it == systems_.end()) return;
    const size_t count = it->second.size();
    for (size_t i = 0; i < count; ++i) {
        PhaseTimer timer(it->second[i].name);
        it->second[i].run();
    }
}

void World::AddSystem(Phase phase, const char* name, std::function<void()> run) {
    systems_[phase].push_back({name, std::move(run)});
}
void World::AddResetHook(std::function<void()> hook) { ProcessState::Add(Lifetime::Launch, std::move(hook)); }

// Each component goes through this once. OnDisable runs only if OnEnable is still unanswered, and
// OnDestroy only if the component ever woke, so one that was never shown is dropped without
// either.
void World::RunDestroyHooks(Component& c) {
    if (c.destroyHooksRun_) return;
    c.destroyHooksRun_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    StopRoutines(c, 0);
}

void World::RunDestroyHooks(GameObject& object) {
    if (object.destroyHooksRun_) return;
    object.destroyHooksRun_ = true;
    // Catches children attached after the object was marked, which would otherwise outlive their
    // parent.
    for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
    // Children first, so that every object a hook might reach up to still exists.
    for (size_t i = object.transform().children().size(); i-- > 0;)
        RunDestroyHooks(object.transform().children()[i]->gameObject());
    // The size is read on each turn, so a component added by one of these hooks is visited too.
    for (size_t i = 0; i < object.components_.size(); ++i) RunDestroyHooks(*object.components_[i]);
}

void World::FlushDestroyed() {
    if (!destroyPending_) return;  // nothing marked since the last flush: nothing to clear
    // Hooks can destroy more. If the hook of object 8 marks object 3, which this pass has already
    // gone by, the flag is set again and another pass picks it up.
    while (destroyPending_) {
        destroyPending_ = false;
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject& go = *objects_[i];
            if (go.destroyRequested_) {
                RunDestroyHooks(go);
                continue;
            }
            if (!go.holdsDestroyedComponent_) continue;  // then none of its components needs a look
            for (size_t k = 0; k < go.components_.size(); ++k)
                if (go.components_[k]->destroyRequested_) RunDestroyHooks(*go.components_[k]);
        }
    }
    const auto destroyed = [](const Component* c) { return c->destroyRequested_; };
    // From here on no hooks run. The pointer lists are cleared first, because their tests read
    // flags inside components that are freed further down.
    std::erase_if(components_, destroyed);
    std::erase_if(startQueue_, destroyed);
    std::erase_if(updaters_, destroyed);
    std::erase_if(lateUpdaters_, destroyed);
    for (TypeRegistry& registry : registries_) std::erase_if(registry.members, destroyed);
    for (auto& go : objects_) {
        if (go->destroyRequested_) {
            QueueNameSweep(*go);
            Transform* parent = go->transform().parent();
            // A surviving parent must not keep a pointer to a freed child. Under a parent that is
            // dying too, the links go with both.
            if (parent && !parent->gameObject().destroyRequested_) go->transform().DetachFromParent();
        } else if (go->holdsDestroyedComponent_) {
            std::erase_if(go->components_, [](const auto& c) { return c->destroyRequested_; });
            go->holdsDestroyedComponent_ = false;
        }
    }
    SweepDestroyedNames();
    std::erase_if(objects_, [](const auto& go) { return go->destroyRequested_; });
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

void World::RegisterScene(int buildIndex, SceneBuilder builder) { scenes_[buildIndex] = std::move(builder); }

// Only notes the request: a second one before the end of the frame replaces the first, and a
// negative index means none is pending.
void World::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void World::LoadPendingScene() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    // Cleared before any hook or builder runs, so a LoadScene made by one of them is kept for the
    // end of the next frame.
    pendingScene_ = -1;
    // Only the persistent flag of a root counts; a persistent object under a root that goes is
    // destroyed with it.
    for (auto& go : objects_)
        if (go->transform().parent() == nullptr && !go->persistent_) MarkDestroyed(*go);
    FlushDestroyed();
    // Placed after the old scene's destroy hooks, which may still use its state, and before the
    // builder, whose own set-up this would otherwise wipe.
    ProcessState::Reset(Lifetime::Scene);
    activeScene_ = index;
    ++sceneLoads_;
    // An index without a builder still becomes the active scene and counts as a load; the world is
    // then left with just the persistent objects.
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return;
    // Lives until the function returns, so components wake after the builder has finished setting
    // their fields.
    BuildScope scope;
    it->second();
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* go : Named(name))
        if (!go->destroyRequested_ && go->activeInHierarchy()) return go;
    return nullptr;
}

void World::Reset() {
    // Unlike a scene load, this takes persistent objects too. Their hooks run in the flush while
    // the world is still intact; objects those hooks create are freed below without hooks of their
    // own.
    for (auto& go : objects_)
        if (go->transform().parent() == nullptr) MarkDestroyed(*go);
    FlushDestroyed();
    objects_.clear();
    byName_.clear();
    namesToSweep_.clear();
    components_.clear();
    startQueue_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    // seenUpTo can stay as it is because lastSerial_ is not reset either: components created later
    // still have higher serials and are found.
    for (TypeRegistry& registry : registries_) registry.members.clear();
    pendingWake_.clear();
    timedCalls_.clear();
    for (auto& r : routines_)
        if (r.handle) Routine::Destroy(r.handle);
    routines_.clear();
    pendingScene_ = -1;
    activeScene_ = -1;
    sceneLoads_ = 0;
    buildDepth_ = 0;
    startOrder_ = StartOrder::Creation;
    Time::Reset();
    // Comes last, so the reset hooks find a world that is already empty.
    ProcessState::ResetAll();
}

}  // namespace hl
