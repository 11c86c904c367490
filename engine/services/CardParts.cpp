/*
 * Creates child objects and labels for cards and sets their layout; the returned references let
 * callers adjust them further.
 */
#include "engine/services/CardParts.h"

#include <utility>

namespace hl::cards {

GameObject& UiChild(const char* name, Transform& parent) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>();
    return object;
}

void Stretch(RectTransform& rect) {
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    // With anchors spanning 0 to 1, a zero sizeDelta leaves no margin.
    rect.sizeDelta = glm::vec2(0.0f);
}

Text& AddLabel(GameObject& object, std::string text, float size, glm::vec4 color) {
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

}  // namespace hl::cards
