/*
 * Shows short texts over points of the world, reusing hidden objects instead of making new ones.
 * The pool is the layer itself: an inactive child carrying this component is free, and there is no
 * separate list to keep in step. Showing one resets its text, place, age and scale and activates
 * it; the per-frame update then moves and fades it by its age and deactivates it at the end, which
 * returns it to the pool.
 */
#include "game/ui/ValuePopUp.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr glm::vec2 kBox{420.0f, 130.0f};            // canvas units
constexpr glm::vec2 kShadowOffset{5.0f, -5.0f};      // the dark copy behind the letters
const glm::vec4 kShadow{0.1f, 0.05f, 0.12f, 0.8f};
constexpr float kPopFrom = 0.5f;                     // starting scale of the pop
constexpr float kPopSeconds = 0.18f;
constexpr const char* kName = "PopUp";  // one name for all: the text is in the letters

// Anchored to the parent's corners with no extra size, the label fills the pop-up's box, and the
// offset shifts it whole.
hl::Text& Letters(hl::GameObject& parent, const char* name, const glm::vec4& colour, glm::vec2 offset) {
    hl::GameObject& object = hl::GameObject::Create(name, &parent.transform());
    auto& rect = object.AddComponent<hl::RectTransform>();
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect.sizeDelta = glm::vec2(0.0f);
    rect.SetAnchoredPosition(offset);
    auto& label = object.AddComponent<hl::Text>();
    label.fontSize = ValuePopUp::kFontSize;
    label.color = colour;
    return label;
}

}  // namespace

ValuePopUp& ValuePopUp::Make(hl::Transform& layer) {
    hl::GameObject& object = hl::GameObject::Create(kName, &layer);
    // Inactive before the components are added, so the new pop-up already counts as resting until
    // it is shown.
    object.SetActive(false);
    object.AddComponent<hl::RectTransform>().sizeDelta = kBox;
    auto& group = object.AddComponent<hl::CanvasGroup>();
    // A pop-up may float over a control; taps go through it.
    group.blocksRaycasts = false;
    hl::Text& shadow = Letters(object, "Shadow", kShadow, kShadowOffset);
    hl::Text& letters = Letters(object, "Letters", glm::vec4(1.0f), glm::vec2(0.0f));
    auto& popUp = object.AddComponent<ValuePopUp>();
    popUp.group_ = &group;
    popUp.shadow_ = &shadow;
    popUp.letters_ = &letters;
    return popUp;
}

ValuePopUp* ValuePopUp::Resting(const hl::Transform& layer) {
    for (const hl::Transform* child : layer.children()) {
        const hl::GameObject& object = child->gameObject();
        // An object already marked for destruction is passed over, since it would vanish while
        // showing.
        if (object.activeSelf() || object.destroyRequested()) continue;
        if (auto* popUp = object.GetComponent<ValuePopUp>()) return popUp;
    }
    return nullptr;
}

// Shown empty and already at the end of their life, they wake, start and go to rest in the
// stage's first frames, so showing one in play adds nothing to the frame's lists either.
void ValuePopUp::Prepare(hl::Transform& layer, int count) {
    for (int i = 0; i < count; ++i) {
        ValuePopUp& popUp = Make(layer);
        // The first LateUpdate finds the life used up and deactivates it, which is the resting
        // state.
        popUp.age = kLifetime;
        popUp.gameObject().SetActive(true);
    }
}

void ValuePopUp::Spawn(hl::Transform& layer, const glm::vec3& world, std::string_view text, const glm::vec4& colour) {
    const hl::Camera* camera = hl::Camera::main();
    // Without a main camera the depth stays 0, so the test below drops the call.
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
    if (screen.z <= 0.0f) return;  // behind the camera: nothing to see
    ValuePopUp* popUp = Resting(layer);
    (popUp ? *popUp : Make(layer)).Show(glm::vec2(screen), text, colour);
}

// A view into the label's own string: it holds until the next Show on this pop-up.
std::string_view ValuePopUp::text() const {
    const hl::Text* l = letters_.get();
    return l ? std::string_view(l->text) : std::string_view();
}

void ValuePopUp::Show(const glm::vec2& at, std::string_view text, const glm::vec4& colour) {
    if (hl::Text* s = shadow_.get()) s->text.assign(text);
    if (hl::Text* l = letters_.get()) {
        l->text.assign(text);
        l->color = colour;
    }
    if (hl::CanvasGroup* g = group_.get()) g->alpha = 1.0f;
    start = at;
    age = 0.0f;
    shownFrame_ = hl::Time::frameCount();
    transform().SetPosition(glm::vec3(start, 0.0f));
    transform().SetLocalScale(glm::vec3(kPopFrom));
    // Activated after text, place and scale are set, so nothing of the previous showing appears.
    gameObject().SetActive(true);
    hl::tween::Scale(transform(), 1.0f, kPopSeconds);
}

void ValuePopUp::LateUpdate() {
    if (shownFrame_ == hl::Time::frameCount()) return;
    age += hl::Time::deltaTime();
    if (age >= kLifetime) {
        gameObject().SetActive(false);
        return;
    }
    // Opaque until 0.55 of its life (0.495 s), then falling evenly to 0. At 0.72 s the share is
    // 0.8, so the alpha is 1 − 0.25 / 0.45, about 0.44.
    if (hl::CanvasGroup* g = group_.get())
        g->alpha = 1.0f - std::max(0.0f, age / kLifetime - kFadeFrom) / (1.0f - kFadeFrom);
    const hl::Canvas* canvas = hl::Canvas::RootOf(gameObject());
    // The start is in screen pixels but the rise in canvas units, so the rise is scaled: at a
    // scale factor of 2 the full climb is 520 pixels.
    const float pixels = kRise * (canvas ? canvas->scaleFactor() : 1.0f);
    // Worked out from the start and the age rather than added up per frame, so the path does not
    // depend on the frame rate.
    transform().SetPosition(glm::vec3(start.x, start.y + pixels * age / kLifetime, 0.0f));
}
