#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/OrientedBox.h"
#include "engine/runtime/ComponentList.h"
#include "engine/runtime/SystemInstall.h"

namespace hl {

class BoxCollider;

// The physics module's own state (not for game code): every collider, the box
// pairs that overlap now, and the per-frame trigger contact pass.
class PhysicsScene {
public:
    static PhysicsScene& Get();

    void Add(Collider& collider);  // from Collider's constructor; installs the frame system on first use
    void AddBox(BoxCollider& box);  // from BoxCollider's constructor too: the boxes that meet in contacts
    ComponentList<Collider>& colliders() { return colliders_; }

    // Finds the box pairs that began to overlap and delivers their OnTriggerEnter calls.
    void DeliverContacts();

private:
    using Key = uint64_t;  // a collider's handle slot and generation
    using PairKey = std::pair<Key, Key>;

    // A live box as this pass sees it.
    struct LiveBox {
        Ref<Collider> ref;
        GameObject* object;
        OrientedBox box;
        Bounds bounds;
        bool trigger;
        Key key;
    };

    PhysicsScene();
    void CollectBoxes();
    void FindOverlaps();
    void DeliverTo(const Ref<Collider>& self, const Ref<Collider>& other);

    ComponentList<Collider> colliders_;
    ComponentList<BoxCollider> boxColliders_;
    std::vector<PairKey> touching_;  // pairs that overlapped at the last pass, sorted
    SystemInstall system_;
    // The pass's working lists, kept so a frame allocates nothing.
    std::vector<LiveBox> boxes_;                       // in collider creation order
    std::vector<size_t> byNearEdge_;                   // indices into boxes_ by bounds.min.z
    std::vector<PairKey> touchingNow_;
    std::vector<std::pair<size_t, size_t>> entered_;   // (lower, higher) indices into boxes_
    std::vector<Ref<Component>> receivers_;            // DeliverTo's copy of the object's components
};

}  // namespace hl
