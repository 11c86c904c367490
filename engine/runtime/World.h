#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

namespace hl {

// Owns every game object, runs the frame and loads scenes. One per process,
// reached through World::Get(). Tests call Reset() between cases.
class World {
public:
    // Engine modules hook into the frame at these points (see Component.h for the order).
    enum class Phase { BeforeUpdate, AfterUpdate, AfterLateUpdate, EndOfFrame };
    using SceneBuilder = std::function<void()>;

    static World& Get();

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Runs one frame of `unscaledDelta` real seconds.
    void Step(float unscaledDelta);

    // Scenes by build index. LoadScene takes effect at the end of the frame: every
    // non-persistent object is destroyed, then the builder runs and its objects wake.
    void RegisterScene(int buildIndex, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }  // a builder is registered
    void LoadScene(int buildIndex);
    int activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    int sceneLoadCount() const { return sceneLoads_; }

    // Modules (tweens, physics, camera rig) register their per-frame work once. A system
    // added while its phase runs (a module first used inside a system) starts next frame.
    // `name` (a string literal) is its row in the frame statistics.
    void AddSystem(Phase phase, const char* name, std::function<void()> run);
    // Called by Reset, so modules can drop their state between tests: a reset of
    // launch-long state (ProcessState's Launch group).
    void AddResetHook(std::function<void()> hook);

    // Destroys every object at once, clears scenes' pending work and the clock, then
    // runs every ProcessState reset: a fresh launch. Systems stay registered.
    void Reset();

    // The order a start pass runs its components in. Creation is the contract the game
    // runs on; Reversed (newest first, and those woken by a Start wait for the next pass)
    // is for tests that show no start step leans on another's. Reset sets Creation.
    enum class StartOrder { Creation, Reversed };
    void SetStartOrder(StartOrder order) { startOrder_ = order; }

    // Every live component of type T, in creation order.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    // Calls `visit(T&)` for every live component of type T in creation order, without a
    // copy of the list. Components a visit creates are not visited in this call.
    template <class T, class F> void ForEachObjectOfType(F&& visit, bool includeInactive = false) const;
    // First active object with this name, in creation order.
    GameObject* Find(std::string_view name) const;
    // Every object called `name`, in creation order: hidden ones too, and destroyed ones until
    // the end of their frame (check the flags). Found by name, not by a walk over every object.
    const std::vector<GameObject*>& Named(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // While a scope is open, new components wait to wake until the outermost scope closes,
    // so a builder can set their fields first. Scene builders run inside one.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    struct TimedCall {
        Ref<Component> owner;
        double due;
        Component::Thunk thunk;
        unsigned char method[Component::kMethodSize];
    };
    struct RunningRoutine {
        Ref<Component> owner;
        uint64_t id;
        Routine::Handle handle;
    };

    // The components of one type (and its subtypes), kept in creation order. Built on the
    // first search for the type, caught up with newer components on each search after.
    struct TypeRegistry {
        std::vector<Component*> members;
        uint64_t seenUpTo = 0;  // serial of the newest component already sorted in or out
    };

    World();

    template <class T> static bool IsA(const Component& c) { return ComponentType::Is<T>(c); }
    static size_t NextTypeId();
    template <class T> static size_t TypeId() {
        static const size_t id = NextTypeId();
        return id;
    }
    const std::vector<Component*>& ComponentsOfType(size_t typeId, bool (*isA)(const Component&)) const;
    static bool Listed(const Component& c, bool includeInactive);

    struct NameList;
    void Rename(GameObject& object, std::string name);
    NameList& ListNamed(const std::string& name);  // made when the name is new
    void LeaveOut(GameObject& object);              // from its name's list, dropping a list left empty
    void QueueNameSweep(const GameObject& destroyed);  // its list loses the destroyed objects at SweepDestroyedNames
    void SweepDestroyedNames();
    void RegisterComponent(Component& c);
    void Wake(Component& c);
    void SetComponentActive(Component& c, bool active);
    void ApplyActivity(GameObject& root, bool active);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);

    void QueueStart(Component& c);
    static void InsertBySerial(std::vector<Component*>& list, Component& c);
    void RunStartPass();
    void RunReversedStartPass();
    void StartComponent(Component& c);
    void RunUpdates(bool late);
    void RunTimedCalls();
    void RunRoutines();
    void RunSystems(Phase phase);
    void FlushDestroyed();
    void RunDestroyHooks(GameObject& object);
    void RunDestroyHooks(Component& component);
    void LoadPendingScene();

    void ScheduleCall(Component& owner, Component::Thunk thunk, const unsigned char* method, float delay);
    void CancelCalls(const Component& owner, const unsigned char* method);
    bool HasCall(const Component& owner, const unsigned char* method) const;
    uint64_t AddRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner, uint64_t id);  // id 0: all of them

    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t lastObjectSerial_ = 0;          // creation serial of the newest object
    // Objects by name, each list in creation order. A name no object holds any more leaves
    // the index (at the end of the frame, for a destroyed object's), so names used once do not
    // pile up over a long session.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct NameList {
        std::vector<GameObject*> objects;
        const std::string* name = nullptr;  // its key in byName_ (keys stay put when the map grows)
        bool holdsDestroyed = false;        // queued for the sweep at the end of the frame
    };
    std::unordered_map<std::string, NameList, NameHash, std::equal_to<>> byName_;
    std::vector<NameList*> namesToSweep_;  // lists holding objects destroyed this frame; node pointers stay valid
    std::vector<Component*> components_;     // creation order; destroyed ones leave at end of frame
    uint64_t lastSerial_ = 0;                // creation serial of the newest component
    // Per-pass lists, each in creation order: woken components not yet started, and the
    // started ones whose class has an Update or a LateUpdate.
    std::vector<Component*> startQueue_;
    size_t startCursor_ = 0;                 // the start pass's place in startQueue_ while it runs
    bool starting_ = false;
    StartOrder startOrder_ = StartOrder::Creation;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    mutable std::vector<TypeRegistry> registries_;  // by TypeId
    std::vector<Component*> pendingWake_;
    struct ActivityLists {
        std::vector<Component*> visit;
        std::vector<GameObject*> stack;
    };
    std::deque<ActivityLists> activityLists_;  // ApplyActivity's, one per nesting depth; deque: deeper ones keep them in place
    size_t activityDepth_ = 0;
    int buildDepth_ = 0;
    bool destroyPending_ = false;

    std::vector<TimedCall> timedCalls_;
    std::vector<RunningRoutine> routines_;
    uint64_t nextRoutineId_ = 1;
    Routine::Handle steppingRoutine_;    // the routine RunRoutines is resuming; stopping it must wait
    bool stopSteppingRoutine_ = false;   // it asked to be stopped while it ran

    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;

    struct System {
        const char* name;
        std::function<void()> run;
    };
    std::map<Phase, std::deque<System>> systems_;  // deque: adding keeps running entries in place
};

template <class T, class F> void World::ForEachObjectOfType(F&& visit, bool includeInactive) const {
    const size_t id = TypeId<T>();
    const size_t count = ComponentsOfType(id, &IsA<T>).size();
    // By index through the table: a visit may add members, or registries of other types.
    for (size_t i = 0; i < count; ++i) {
        Component* c = registries_[id].members[i];
        if (Listed(*c, includeInactive)) visit(static_cast<T&>(*c));
    }
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    return out;
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : ComponentsOfType(TypeId<T>(), &IsA<T>))
        if (Listed(*c, includeInactive)) return static_cast<T*>(c);
    return nullptr;
}

}  // namespace hl
