/*
 * Claims a table slot when an object is built and returns it to the free list when it dies.
 */
#include "engine/runtime/Object.h"

#include <vector>

namespace hl {

Object::Object() {
    HandleTable& t = Table();
    if (t.freeSlots.empty()) {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    } else {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    Slot& s = t.slots[slot_];
    s.object = this;
    // The first generation is 1, since Ref treats 0 as null.
    generation_ = ++s.generation;
}

Object::~Object() {
    HandleTable& t = Table();
    t.slots[slot_].object = nullptr;
    t.freeSlots.push_back(slot_);
}

}  // namespace hl
