#pragma once
#include <cstdint>

namespace hl {

// Base of everything a weak Ref<T> can name: game objects and components.
// Each object owns a slot in a handle table; a handle compares the slot's
// generation, so it reads as null once the object is destroyed, even after
// the slot is reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the Destroy call on: the object counts as absent to every "exists" test.
    bool destroyRequested() const { return destroyRequested_; }

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // The live object in a slot with the given generation, or null.
    static Object* Resolve(uint32_t slot, uint32_t generation);

protected:
    friend class World;
    bool destroyRequested_ = false;

private:
    uint32_t slot_;
    uint32_t generation_;
};

}  // namespace hl
