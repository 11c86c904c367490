#include "engine/runtime/Object.h"

#include <vector>

namespace hl {
namespace {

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
HandleTable& table() {
    static HandleTable& t = *new HandleTable;
    return t;
}

}  // namespace

Object::Object() {
    HandleTable& t = table();
    if (t.freeSlots.empty()) {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    } else {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    Slot& s = t.slots[slot_];
    s.object = this;
    generation_ = ++s.generation;
}

Object::~Object() {
    HandleTable& t = table();
    t.slots[slot_].object = nullptr;
    t.freeSlots.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    HandleTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    if (s.generation != generation || s.object == nullptr || s.object->destroyRequested_) return nullptr;
    return s.object;
}

}  // namespace hl
