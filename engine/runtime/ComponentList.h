#pragma once
#include <vector>

#include "engine/runtime/Ref.h"

namespace hl {

// Every component of one kind ever constructed, in creation order, held by weak
// handle: what an engine module's per-frame system walks. Destroyed entries drop
// out on the next walk. Add from the component's constructor.
template <class T>
class ComponentList {
public:
    void Add(T& component) { items_.push_back(Ref<T>(&component)); }  // call once per component, in its constructor

    // Calls fn(T&) on each component that still exists and is active and enabled, in creation order.
    // Components added meanwhile wait for the next walk.
    template <class F> void ForEachLive(F&& fn) {
        const size_t count = items_.size();
        bool anyGone = false;
        for (size_t i = 0; i < count; ++i) {
            T* c = items_[i].get();
            if (c == nullptr) {
                anyGone = true;
                continue;
            }
            if (c->isActiveAndEnabled()) fn(*c);
        }
        if (anyGone) std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }

    void Clear() { items_.clear(); }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace hl
