#pragma once
#include <cstdint>
#include <vector>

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

    // The live object in a slot with the given generation, or null. Inline: every Ref use comes here.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const HandleTable& t = Table();
        if (slot >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[slot];
        if (s.generation != generation || s.object == nullptr || s.object->destroyRequested_) return nullptr;
        return s.object;
    }

protected:
    friend class World;
    bool destroyRequested_ = false;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Slots are reused through a free list; the generation changes on every reuse.
    struct HandleTable {
        std::vector<Slot> slots;
        std::vector<uint32_t> freeSlots;
    };
    // Never freed: objects still alive at exit are deleted by the world's own static
    // destructor, which may run after this table's would have.
    static HandleTable& Table() {
        static HandleTable& t = *new HandleTable;
        return t;
    }

    uint32_t slot_;
    uint32_t generation_;
};

}  // namespace hl
