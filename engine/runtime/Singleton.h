#pragma once
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace hl {

// The two ways a kind of component is reached from anywhere through a static
// `instance`. A component derives from one of them beside Component and claims
// the instance in its Awake:
//     class Registry : public Component, public FirstWins<Registry> {
//         void Awake() override { if (!ClaimInstance()) return; ... }
//     };
// The instance is a weak Ref, so it reads as null once its object is destroyed;
// nothing needs releasing. Which policy a kind follows is `kPolicy`.
enum class SingletonPolicy {
    LastCreated,  // each new one takes over; lives and dies with its scene
    FirstWins,    // the first one is kept across scene loads; later copies destroy themselves
};

// "The last one created wins": every scene brings its own, the newest is the instance.
template <class T> class LastCreated {
public:
    static constexpr SingletonPolicy kPolicy = SingletonPolicy::LastCreated;
    static inline Ref<T> instance;  // the one that claimed last; null once it is destroyed

protected:
    // Makes this component the instance.
    void ClaimInstance() { instance = Ref<T>(static_cast<T*>(this)); }
};

// "The first one wins": the first to claim persists across scene loads.
template <class T> class FirstWins {
public:
    static constexpr SingletonPolicy kPolicy = SingletonPolicy::FirstWins;
    static inline Ref<T> instance;  // the first live one; null until one wakes

protected:
    // If another live component holds the instance, destroys this one's object and
    // returns false (the caller does nothing more). Otherwise makes this the instance,
    // keeps its object across scene loads and returns true.
    bool ClaimInstance() {
        T& self = *static_cast<T*>(this);
        if (T* other = instance.get(); other != nullptr && other != &self) {
            Destroy(self.gameObject());
            return false;
        }
        instance = Ref<T>(&self);
        DontDestroyOnLoad(self.gameObject());
        return true;
    }
};

}  // namespace hl
