/*
 * Keeps each object's cached active flag right through its subtree, and hands creation, renaming,
 * activity changes, component registration and destruction to the World. On an activity change the
 * flags of the whole subtree are refreshed first, and only then is the World told.
 */
#include "engine/runtime/GameObject.h"

#include "engine/runtime/World.h"

namespace hl {

GameObject::GameObject() : transform_(*this) {}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateGameObject(std::move(name), parent);
}

void GameObject::SetName(std::string newName) { World::Get().Rename(*this, std::move(newName)); }

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // then nothing below changes either
    // Stored before the recursion, because each child reads its parent's flag.
    activeInHierarchy_ = active;
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    // Under an inactive parent activeSelf_ changes but this flag does not, so the World is not
    // called.
    if (activeInHierarchy_ != wasActive) World::Get().ApplyActivity(*this, activeInHierarchy_);
}

void GameObject::OnHierarchyActivityMayHaveChanged(bool wasActive) {
    RefreshActiveInHierarchy();
    if (activeInHierarchy_ != wasActive) World::Get().ApplyActivity(*this, activeInHierarchy_);
}

Component& GameObject::Attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasLateUpdate) {
    Component& ref = *c;
    // Owner, type number and update flags are filled in before RegisterComponent, so the World is
    // handed a component with all of them set.
    ref.owner_ = this;
    ref.typeNumber_ = ComponentType::NumberOf(typeid(ref));
    ref.hasUpdate_ = hasUpdate;
    ref.hasLateUpdate_ = hasLateUpdate;
    components_.push_back(std::move(c));
    World::Get().RegisterComponent(ref);
    return ref;
}

void Destroy(GameObject& object) { World::Get().MarkDestroyed(object); }
void Destroy(Component& component) { World::Get().MarkDestroyed(component); }

void DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

}  // namespace hl
