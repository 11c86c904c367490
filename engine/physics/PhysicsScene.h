#pragma once
#include <cstdint>
#include <set>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/runtime/ComponentList.h"

namespace hl {

// The physics module's own state (not for game code): every collider, the box
// pairs that overlap now, and the per-frame trigger contact pass.
class PhysicsScene {
public:
    static PhysicsScene& Get();

    void Add(Collider& collider);  // from Collider's constructor; installs the frame system on first use
    ComponentList<Collider>& colliders() { return colliders_; }

    // Finds the box pairs that began to overlap and delivers their OnTriggerEnter calls.
    void DeliverContacts();

private:
    using Key = uint64_t;  // a collider's handle slot and generation
    using PairKey = std::pair<Key, Key>;

    PhysicsScene() = default;
    void Install();

    ComponentList<Collider> colliders_;
    std::set<PairKey> touching_;  // pairs that overlapped at the last pass
    bool installed_ = false;
};

}  // namespace hl
