/*
 * Flattens each canvas's object tree into a list of visible graphics and resolves pointer presses
 * against it. Collect lays the canvas out first and then walks it parents first, handing fades,
 * tints and press scaling down, so the list runs back to front. Drawing reads it forwards and hit
 * testing backwards. ProcessPointer runs before Update: a press remembers the button under the
 * pointer in held_, and a release clicks it if the pointer is still over it.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace hl {
namespace {

// At or below this alpha a graphic counts as hidden, both for drawing and for clicks.
constexpr float kInvisibleAlpha = 1e-4f;
constexpr size_t kCanvasRoom = 16;   // root canvases the press lists hold before they grow
constexpr size_t kItemRoom = 512;    // graphics of one canvas, likewise

// The lists a press walks the UI with, kept so that a press in play allocates nothing.
struct PressLists {
    std::vector<Canvas*> canvases;
    std::vector<UiEventSystem::Item> items;
};

// One shared set, overwritten by each hit test; callers must not keep references into it.
PressLists& Lists() {
    static PressLists lists = [] {
        PressLists l;
        l.canvases.reserve(kCanvasRoom);
        l.items.reserve(kItemRoom);
        return l;
    }();
    return lists;
}

// What an object inherits from those above it. Walk takes it by value, so changes reach an
// object's descendants but not its siblings.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    glm::vec4 tint{1.0f};
    glm::mat4 press{1.0f};  // world-space press feedback of the buttons above
};

// Scales about the button's pivot in world space. With the pivot at x = 100 and a pressedScale of
// 0.9, a point at 200 moves to 100 + 0.9 × 100 = 190.
glm::mat4 PressMatrix(const Button& b) {
    const glm::vec3 pivot = b.transform().position();
    return glm::translate(glm::mat4(1.0f), pivot) * glm::scale(glm::mat4(1.0f), glm::vec3(b.pressedScale)) *
           glm::translate(glm::mat4(1.0f), -pivot);
}

void Walk(const Transform& t, WalkState state, std::vector<UiEventSystem::Item>& out) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // Must come before localToWorldMatrix is read below; the parent has been synced by then, as
    // the walk goes downwards.
    if (const auto* rt = go.GetComponent<RectTransform>()) rt->Sync();
    if (const auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    // Alphas multiply on the way down, so a faded-out group cuts off its whole subtree here,
    // buttons included.
    if (state.alpha <= kInvisibleAlpha) return;
    if (const auto* b = go.GetComponent<Button>(); b && b->isActiveAndEnabled()) {
        if (!b->IsInteractable()) state.tint *= b->disabledColor;
        else if (b->pressed()) {
            state.tint *= b->pressedColor;
            // With nested pressed buttons the inner scaling applies first, about its own pivot,
            // and the outer one then scales the result.
            state.press = state.press * PressMatrix(*b);
        }
    }
    // An object's own graphics go in before its children's, which puts children on top in drawing
    // and in hit tests.
    for (const auto& c : go.components()) {
        const auto* g = ComponentType::As<Graphic>(*c);
        // Requiring a RectTransform here is what lets GraphicAt use rectTransform() without a null
        // check.
        if (g == nullptr || c->destroyRequested() || !g->enabled() || !go.GetComponent<RectTransform>()) continue;
        UiEventSystem::Item item;
        item.graphic = g;
        item.world = t.localToWorldMatrix();
        item.drawWorld = state.press * item.world;
        item.tint = state.tint;
        // A colour alpha of 0.8 in a group at 0.5 under an untinted button gives 0.4.
        item.tint.a = glm::clamp(g->color.a * state.alpha * state.tint.a, 0.0f, 1.0f);
        item.blocksClicks = g->raycastTarget && state.blocks && item.tint.a > kInvisibleAlpha;
        if (item.tint.a > kInvisibleAlpha || item.blocksClicks) out.push_back(item);
    }
    for (const Transform* child : t.children()) Walk(*child, state, out);
}

}  // namespace

void UiEventSystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Reserves the press lists now rather than during the first press.
    Lists();
    World::Get().AddSystem(World::Phase::BeforeUpdate, "ui pointer", [] { ProcessPointer(); });
    World::Get().AddResetHook([] { Reset(); });
    ClickTargets::AddLocator([](const GameObject& object) { return ScreenCenter(object); });
}

void UiEventSystem::Reset() { held_.reset(); }

std::vector<Canvas*> UiEventSystem::RootCanvases(bool screenSpace) {
    std::vector<Canvas*> out;
    RootCanvases(screenSpace, out);
    return out;
}

void UiEventSystem::RootCanvases(bool screenSpace, std::vector<Canvas*>& out) {
    out.clear();
    World::Get().ForEachObjectOfType<Canvas>([&out, screenSpace](Canvas& c) {
        if (!c.isActiveAndEnabled() || !c.isRootCanvas() || c.isScreenSpace() != screenSpace) return;
        // After every canvas of a lower or the same order: stable by creation, and no sort buffer.
        const auto at = std::upper_bound(out.begin(), out.end(), c.sortingOrder,
                                         [](int order, const Canvas* other) { return order < other->sortingOrder; });
        out.insert(at, &c);
    });
}

std::vector<UiEventSystem::Item> UiEventSystem::Collect(Canvas& canvas) {
    std::vector<Item> out;
    Collect(canvas, out);
    return out;
}

void UiEventSystem::Collect(Canvas& canvas, std::vector<Item>& out) {
    // The walk reads world matrices, so the rectangles have to be placed first.
    canvas.Layout();
    out.clear();
    Walk(canvas.transform(), WalkState{}, out);
}

const Graphic* UiEventSystem::GraphicAt(const glm::vec2& screen) {
    auto& [canvases, items] = Lists();
    RootCanvases(true, canvases);
    // Both loops run backwards through the drawing order, so the first hit is the topmost graphic.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Collect(**c, items);
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->blocksClicks) continue;
            const RectTransform* rt = it->graphic->rectTransform();
            // Uses the matrix without press feedback, so a button keeps its full hit area while
            // drawn smaller. With a half-width of 100 and a scale of 0.9, a release 95 from the
            // pivot still hits.
            const glm::vec4 local = glm::inverse(it->world) * glm::vec4(screen, 0.0f, 1.0f);
            if (rt->rect().Contains(glm::vec2(local))) return it->graphic;
        }
    }
    return nullptr;
}

// Climbs from the graphic hit to the nearest active button, so a click on a button's label or icon
// counts for the button. A graphic with no button above it yields null, and nothing beneath it is
// tried. The button may be non-interactable; ProcessPointer checks that.
Button* UiEventSystem::ButtonAt(const glm::vec2& screen) {
    const Graphic* g = GraphicAt(screen);
    if (g == nullptr) return nullptr;
    for (const Transform* t = &g->transform(); t; t = t->parent()) {
        if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
        // The canvas object itself is still checked for a button before the climb stops there.
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

std::optional<glm::vec2> UiEventSystem::ScreenCenter(const GameObject& object) {
    const auto* rt = object.GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::RootOf(object);
    if (rt == nullptr || canvas == nullptr || !canvas->isScreenSpace()) return std::nullopt;
    // Brings the rectangle up to date, as a script may ask before this frame's layout.
    canvas->Layout();
    return glm::vec2(rt->worldCenter());
}

void UiEventSystem::ProcessPointer() {
    if (Input::GetPointerDown()) {
        // A second press without a release in between lets go of the earlier button without
        // clicking it.
        if (Button* old = held_.get()) old->pressed_ = false;
        held_.reset();
        if (Button* b = ButtonAt(Input::pointerPosition()); b && b->IsInteractable()) {
            b->pressed_ = true;
            held_ = Ref<Button>(b);
        }
    }
    // Not an else: a press and release within one frame are both handled here, in that order, and
    // still click.
    if (Input::GetPointerUp()) {
        Button* b = held_.get();
        held_.reset();
        if (b == nullptr) return;
        // The held state is cleared before Click, so whatever the click sets off finds no button
        // pressed by this pointer.
        b->pressed_ = false;
        if (ButtonAt(Input::pointerPosition()) == b) b->Click();
    }
}

}  // namespace hl
