#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

constexpr size_t kContactRoom = 64;
constexpr size_t kReceiverRoom = 32;

uint64_t KeyOf(const Object& o) { return (uint64_t{o.handleSlot()} << 32) | o.handleGeneration(); }

bool StillLive(const Ref<Collider>& c) {
    const Collider* p = c.get();
    return p != nullptr && p->isLive();
}

}  // namespace

// Tells the enabled components of `self`'s object that `other` came in. Stops as soon
// as either box is switched off, hidden or destroyed by a handler.
void PhysicsScene::DeliverTo(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!StillLive(self) || !StillLive(other)) return;
    std::vector<Ref<Component>>& receivers = receivers_;
    receivers.clear();
    for (const auto& c : self->gameObject().components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        if (!StillLive(self) || !StillLive(other)) return;
        Component* c = r.get();
        if (c != nullptr && c->isActiveAndEnabled()) c->OnTriggerEnter(*other);
    }
}

PhysicsScene& PhysicsScene::Get() {
    static PhysicsScene scene;
    return scene;
}

PhysicsScene::PhysicsScene()
    : system_(World::Phase::BeforeUpdate, "trigger contacts", [this] { DeliverContacts(); }, [this] {
          touching_.clear();
          boxes_.clear();
          receivers_.clear();
          entered_.clear();
          colliders_.Clear();
          boxColliders_.Clear();
      }) {
    // Room for a busy frame's contacts and a full object's components, so the first contacts in play grow nothing.
    touching_.reserve(kContactRoom);
    touchingNow_.reserve(kContactRoom);
    entered_.reserve(kContactRoom);
    receivers_.reserve(kReceiverRoom);
}

void PhysicsScene::Add(Collider& collider) {
    system_.Use();
    colliders_.Add(collider);
}

void PhysicsScene::AddBox(BoxCollider& box) {
    system_.Use();
    boxColliders_.Add(box);
}

void PhysicsScene::CollectBoxes() {
    boxes_.clear();
    boxColliders_.ForEachLive([&](BoxCollider& box) {
        const OrientedBox& world = box.worldBox();
        boxes_.push_back({Ref<Collider>(&box), &box.gameObject(), world, box.bounds(), box.isTrigger, KeyOf(box)});
    });
}

// Sweeps the boxes along the track (z): only boxes whose z ranges meet are tested.
// A box with a NaN bound overlaps nothing and stays out of the sweep.
void PhysicsScene::FindOverlaps() {
    byNearEdge_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (!glm::any(glm::isnan(boxes_[i].bounds.min)) && !glm::any(glm::isnan(boxes_[i].bounds.max)))
            byNearEdge_.push_back(i);
    std::sort(byNearEdge_.begin(), byNearEdge_.end(),
              [this](size_t a, size_t b) { return boxes_[a].bounds.min.z < boxes_[b].bounds.min.z; });
    touchingNow_.clear();
    entered_.clear();
    for (size_t s = 0; s < byNearEdge_.size(); ++s) {
        const LiveBox& first = boxes_[byNearEdge_[s]];
        for (size_t t = s + 1; t < byNearEdge_.size() && boxes_[byNearEdge_[t]].bounds.min.z <= first.bounds.max.z; ++t) {
            const size_t i = std::min(byNearEdge_[s], byNearEdge_[t]);
            const size_t j = std::max(byNearEdge_[s], byNearEdge_[t]);
            const LiveBox& a = boxes_[i];
            const LiveBox& b = boxes_[j];
            if (!a.trigger && !b.trigger) continue;
            if (a.object == b.object) continue;
            if (!a.bounds.Intersects(b.bounds) || !a.box.Overlaps(b.box)) continue;
            const PairKey key{a.key, b.key};
            touchingNow_.push_back(key);
            if (!std::binary_search(touching_.begin(), touching_.end(), key)) entered_.emplace_back(i, j);
        }
    }
    std::sort(touchingNow_.begin(), touchingNow_.end());
    touching_.swap(touchingNow_);
    std::sort(entered_.begin(), entered_.end());  // delivered in collider creation order, first box first
}

void PhysicsScene::DeliverContacts() {
    CollectBoxes();
    FindOverlaps();
    // By value: a handler may add colliders, and the next pass reuses the lists.
    for (size_t k = 0; k < entered_.size(); ++k) {
        const auto [i, j] = entered_[k];
        const Ref<Collider> a = boxes_[i].ref;
        const Ref<Collider> b = boxes_[j].ref;
        DeliverTo(a, b);
        DeliverTo(b, a);
    }
}

}  // namespace hl
