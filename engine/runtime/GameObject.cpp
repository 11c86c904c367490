#include "engine/runtime/GameObject.h"

#include "engine/runtime/World.h"

namespace hl {

GameObject::GameObject() : transform_(*this) {}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateGameObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    OnHierarchyActivityMayHaveChanged(wasActive);
}

void GameObject::OnHierarchyActivityMayHaveChanged(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (nowActive != wasActive) World::Get().ApplyActivity(*this, nowActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    World::Get().RegisterComponent(ref);
    return ref;
}

void Destroy(GameObject& object) { World::Get().MarkDestroyed(object); }
void Destroy(Component& component) { World::Get().MarkDestroyed(component); }

void DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

}  // namespace hl
