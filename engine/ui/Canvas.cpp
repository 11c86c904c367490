#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace hl {
namespace {

}  // namespace

// Parents first. Below the first level the parent was placed just now in this pass, so
// each object takes only its own step: placing the parent again would change nothing.
void Canvas::LayoutChildren(const Transform& t, bool parentPlaced) {
    for (const Transform* child : t.children()) {
        const GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        if (const auto* rt = go.GetComponent<RectTransform>()) {
            if (parentPlaced)
                rt->Place();
            else
                rt->Sync();
        }
        LayoutChildren(*child, true);
    }
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1.0f;
    return ScaleFactorFor(glm::vec2(Screen::width(), Screen::height()), referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
    const float wRatio = screen.x / reference.x;
    const float hRatio = screen.y / reference.y;
    const float m = glm::clamp(match, 0.0f, 1.0f);
    if (wRatio == hRatio) return wRatio;  // exact for screens of the reference's shape
    return std::pow(wRatio, 1.0f - m) * std::pow(hRatio, m);
}

glm::vec2 Canvas::size() const {
    if (!isScreenSpace()) return worldSize;
    return glm::vec2(Screen::width(), Screen::height()) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Layout() const {
    if (isScreenSpace() && isRootCanvas()) {
        Transform& t = transform();
        t.SetPosition(glm::vec3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f));
        t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
        t.SetLocalScale(glm::vec3(scaleFactor()) / parentScale);
    }
    // Rectangles hold still for the pass (see RectTransform); a pass inside a pass keeps the outer one.
    const uint64_t outer = RectTransform::pass_;
    if (outer == 0) RectTransform::pass_ = ++RectTransform::passes_;
    LayoutChildren(transform(), false);
    RectTransform::pass_ = outer;
}

void Canvas::Awake() {
    UiEventSystem::Install();
    // Brings the world's list of canvases up to date while the scene is made, so the first
    // press in play finds it grown.
    World::Get().FindObjectOfType<Canvas>(true);
    Layout();
}

}  // namespace hl
