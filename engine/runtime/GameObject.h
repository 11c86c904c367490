#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/ComponentType.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace hl {

// A named object in the scene with a transform and components. Created and
// owned by the World; refer to one across frames with Ref<GameObject>.
class GameObject : public Object {
public:
    const std::string& name = name_;  // read it here; rename with SetName, which the world's name index follows
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an object in the current scene (see World::CreateGameObject).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    void SetName(std::string newName);  // World::Find and scripted clicks see the new name at once

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and under active parents; kept up to date by SetActive and SetParent.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component; it wakes at once unless a BuildScope is open or the object is inactive.
    template <class T, class... A> T& AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool persistent() const { return persistent_; }

    // Called by Transform when the parent changed: refreshes activeInHierarchy below this object and
    // delivers enable/disable hooks if it changed from `wasActive`.
    void OnHierarchyActivityMayHaveChanged(bool wasActive);

private:
    friend class World;
    friend class Transform;  // keeps persistent_ and activeInHierarchy_ right as objects are reparented
    friend void DontDestroyOnLoad(GameObject&);
    GameObject();
    Component& Attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasLateUpdate);
    void RefreshActiveInHierarchy();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string name_;
    uint64_t serial_ = 0;  // creation order among objects, from 1: keeps the name index in that order
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;  // survives scene loads (set on roots by DontDestroyOnLoad)
    bool destroyHooksRun_ = false;
    bool holdsDestroyedComponent_ = false;  // a component of it was destroyed alone: the end of the frame clears it out
};

template <class T, class... A> T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(
        Attach(std::make_unique<T>(std::forward<A>(args)...), kOverridesUpdate<T>, kOverridesLateUpdate<T>));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyRequested())
            if (T* t = ComponentType::As<T>(*c)) return t;
    return nullptr;
}

template <class T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (!c->destroyRequested())
            if (T* t = ComponentType::As<T>(*c)) out.push_back(t);
    for (Transform* child : transform_.children())
        child->gameObject().CollectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyRequested(); }

// Marks an object (with its children) or a component for destruction at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace hl
