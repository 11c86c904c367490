#pragma once
#include <cstring>
#include <type_traits>

#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

namespace hl {

class GameObject;
class Transform;
class Collider;

// A behaviour attached to a game object. The engine calls its hooks:
//
//   Awake       once, when the object is first active in the hierarchy. Objects a
//               scene builder (or any BuildScope) creates all wake, in creation
//               order, after the builder returns; an object created during play
//               wakes at once. Awake runs even when the component is disabled.
//   OnEnable    right after Awake, and whenever the component becomes active and
//               enabled again.
//   Start       once, before the component's first Update, after every object of
//               its scene has woken.
//   Update      every frame while active and enabled.
//   LateUpdate  every frame after all Updates, timed calls, routines and tweens.
//   OnTriggerEnter  once per entry of a trigger volume into another (see engine/physics).
//   OnDisable   when it stops being active and enabled (deactivation, disabling,
//               destruction). Deactivation also stops its routines.
//   OnDestroy   at the end of the frame in which Destroy was called, if it ever woke.
//
// A hook of an object whose Destroy has been called never runs again (but OnDisable
// and OnDestroy). Frame order: start pass, before-update systems (physics), Update,
// timed calls, routines, after-update systems (tweens), LateUpdate, late systems
// (camera rig), end of frame (destruction, then a requested scene load).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    inline bool isActiveAndEnabled() const;  // defined in GameObject.h, which every caller includes

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Timed calls of the component's own method after `delay` game seconds. They run
    // on hidden objects too and end with the component.
    template <class T> void Invoke(void (T::*method)(), float delay);
    template <class T> void CancelInvoke(void (T::*method)());
    template <class T> bool IsInvoking(void (T::*method)()) const;
    void CancelInvoke();  // every timed call of this component

    // Starts a stepwise routine owned by this component; returns an id for StopRoutine.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    // Its concrete class's number (ComponentType), set when it is attached.
    uint32_t typeNumber() const { return typeNumber_; }

private:
    friend class World;
    friend class GameObject;
    using Thunk = void (*)(Component&, const unsigned char*);
    static constexpr size_t kMethodSize = sizeof(void (Component::*)());

    template <class T> static void CallMethod(Component& c, const unsigned char* bytes) {
        void (T::*method)();
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<T&>(c).*method)();
    }
    template <class T> static void MethodBytes(void (T::*method)(), unsigned char (&out)[kMethodSize]) {
        static_assert(sizeof(method) == kMethodSize, "unexpected member function pointer size");
        std::memcpy(out, &method, sizeof(method));
    }
    void ScheduleCall(Thunk thunk, const unsigned char* method, float delay);
    void CancelCall(const unsigned char* method);
    bool HasCall(const unsigned char* method) const;

    GameObject* owner_ = nullptr;
    uint64_t serial_ = 0;  // creation order, from 1
    uint32_t typeNumber_ = 0xFFFFFFFFu;  // ComponentType::kUnnumbered until attached
    bool hasUpdate_ = false;      // its class overrides Update: it goes on the update list once started
    bool hasLateUpdate_ = false;  // likewise LateUpdate
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool destroyHooksRun_ = false;
};

// Whether T (or a base between it and Component) overrides a per-frame hook; components
// that do not are left off that hook's list.
template <class T> constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T> constexpr bool kOverridesLateUpdate =
    !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

template <class T> void Component::Invoke(void (T::*method)(), float delay) {
    static_assert(std::is_base_of_v<Component, T>);
    unsigned char bytes[kMethodSize];
    MethodBytes(method, bytes);
    ScheduleCall(&CallMethod<T>, bytes, delay);
}

template <class T> void Component::CancelInvoke(void (T::*method)()) {
    unsigned char bytes[kMethodSize];
    MethodBytes(method, bytes);
    CancelCall(bytes);
}

template <class T> bool Component::IsInvoking(void (T::*method)()) const {
    unsigned char bytes[kMethodSize];
    MethodBytes(method, bytes);
    return HasCall(bytes);
}

}  // namespace hl
