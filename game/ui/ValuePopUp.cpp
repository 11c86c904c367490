/*
 * Shows a short-lived label over a world point. Spawn projects the point once, places the label on
 * that pixel and starts the pop; LateUpdate then moves, fades and finally destroys the whole
 * object. Height and alpha are worked out afresh from `age` and `start`, so errors do not add up
 * over frames and later camera moves do not shift the label.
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

hl::Text& Letters(hl::GameObject& parent, const char* name, const std::string& text, const glm::vec4& colour,
                  glm::vec2 offset) {
    hl::GameObject& object = hl::GameObject::Create(name, &parent.transform());
    auto& rect = object.AddComponent<hl::RectTransform>();
    // Anchors on the parent's corners with a zero size delta make the letters fill the box.
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect.sizeDelta = glm::vec2(0.0f);
    rect.SetAnchoredPosition(offset);
    auto& label = object.AddComponent<hl::Text>();
    label.text = text;
    label.fontSize = ValuePopUp::kFontSize;
    label.color = colour;
    return label;
}

}  // namespace

ValuePopUp& ValuePopUp::Spawn(hl::Transform& layer, const glm::vec3& world, std::string text, const glm::vec4& colour) {
    hl::GameObject& object = hl::GameObject::Create("PopUp " + text, &layer);
    object.AddComponent<hl::RectTransform>().sizeDelta = kBox;
    object.AddComponent<hl::CanvasGroup>().blocksRaycasts = false;
    Letters(object, "Shadow", text, kShadow, kShadowOffset);
    Letters(object, "Letters", text, colour, glm::vec2(0.0f));
    auto& popUp = object.AddComponent<ValuePopUp>();
    const hl::Camera* camera = hl::Camera::main();
    // Without a main camera z is 0, which the test below treats like a point behind the camera.
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
    popUp.start = glm::vec2(screen);
    object.transform().SetPosition(glm::vec3(popUp.start, 0.0f));
    if (screen.z <= 0.0f) object.SetActive(false);  // behind the camera: nothing to see
    object.transform().SetLocalScale(glm::vec3(kPopFrom));
    hl::tween::Scale(object.transform(), 1.0f, kPopSeconds);
    return popUp;
}

void ValuePopUp::LateUpdate() {
    age += hl::Time::deltaTime();
    // Tested before the fade, so the share of life used below stays under 1 and the alpha above 0.
    if (age >= kLifetime) {
        hl::Destroy(gameObject());
        return;
    }
    // Opaque for the first 0.55 of its life, then linear: at a share of 0.775 the alpha is 1 −
    // 0.225 / 0.45 = 0.5.
    if (auto* group = gameObject().GetComponent<hl::CanvasGroup>())
        group->alpha = 1.0f - std::max(0.0f, age / kLifetime - kFadeFrom) / (1.0f - kFadeFrom);
    const hl::Canvas* canvas = hl::Canvas::RootOf(gameObject());
    // The position is in pixels but kRise in canvas units: at a scale factor of 2 the whole climb
    // is 520 pixels.
    const float pixels = kRise * (canvas ? canvas->scaleFactor() : 1.0f);
    transform().SetPosition(glm::vec3(start.x, start.y + pixels * age / kLifetime, 0.0f));
}
