#pragma once
#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/runtime/Object.h"

namespace hl {

// Weak handle to a game object or component. Looks its target up on every use
// and reads as null from the moment the target is destroyed. Keep one of these,
// never a raw pointer, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit by design, like a pointer
        if (target != nullptr) {
            slot_ = target->handleSlot();
            generation_ = target->handleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    T* operator->() const { return get(); }
    // Debug builds stop at once on a null or destroyed target instead of reading through it.
    T& operator*() const {
        T* target = get();
        assert(target != nullptr && "Ref dereferenced while null or destroyed");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }

    // Same target (by identity, alive or not).
    bool operator==(const Ref& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
    bool operator==(const T* other) const { return other ? (slot_ == other->handleSlot() && generation_ == other->handleGeneration()) : !get(); }

    void reset() { slot_ = 0; generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace hl
