#include "engine/physics/PhysicsScene.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

struct LiveBox {
    Ref<Collider> ref;
    GameObject* object;
    OrientedBox box;
    Bounds bounds;
    bool trigger;
    uint64_t key;
};

uint64_t KeyOf(const Object& o) { return (uint64_t{o.handleSlot()} << 32) | o.handleGeneration(); }

bool StillLive(const Ref<Collider>& c) {
    const Collider* p = c.get();
    return p != nullptr && p->isLive();
}

// Tells the enabled components of `self`'s object that `other` came in. Stops as soon
// as either box is switched off, hidden or destroyed by a handler.
void DeliverTo(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!StillLive(self) || !StillLive(other)) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : self->gameObject().components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        if (!StillLive(self) || !StillLive(other)) return;
        Component* c = r.get();
        if (c != nullptr && c->isActiveAndEnabled()) c->OnTriggerEnter(*other);
    }
}

}  // namespace

PhysicsScene& PhysicsScene::Get() {
    static PhysicsScene scene;
    return scene;
}

void PhysicsScene::Add(Collider& collider) {
    if (!installed_) Install();
    colliders_.Add(collider);
}

void PhysicsScene::Install() {
    installed_ = true;
    World::Get().AddSystem(World::Phase::BeforeUpdate, [this] { DeliverContacts(); });
    World::Get().AddResetHook([this] {
        touching_.clear();
        colliders_.Clear();
    });
}

void PhysicsScene::DeliverContacts() {
    std::vector<LiveBox> boxes;
    colliders_.ForEachLive([&](Collider& c) {
        auto* box = dynamic_cast<BoxCollider*>(&c);
        if (box == nullptr) return;
        const OrientedBox world = box->worldBox();
        boxes.push_back({Ref<Collider>(box), &box->gameObject(), world, world.bounds(), box->isTrigger, KeyOf(*box)});
    });

    std::set<PairKey> now;
    std::vector<std::pair<size_t, size_t>> entered;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const LiveBox& a = boxes[i];
            const LiveBox& b = boxes[j];
            if (!a.trigger && !b.trigger) continue;
            if (a.object == b.object) continue;
            if (!a.bounds.Intersects(b.bounds) || !a.box.Overlaps(b.box)) continue;
            const PairKey key{a.key, b.key};
            now.insert(key);
            if (!touching_.contains(key)) entered.emplace_back(i, j);
        }
    }
    touching_ = std::move(now);

    for (const auto& [i, j] : entered) {
        DeliverTo(boxes[i].ref, boxes[j].ref);
        DeliverTo(boxes[j].ref, boxes[i].ref);
    }
}

}  // namespace hl
