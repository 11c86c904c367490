/*
 * Creates UI objects that are either fixed in size or stretched over their parent, and puts images
 * and text on them. The returned references let the caller go on adjusting the new object or
 * component.
 */
#include "content/UiParts.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hl::content {

GameObject& UiParts::Node(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 position) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // Both anchors are the same point, so sizeDelta is the size itself. With anchor x 1 and
    // position x -50, the pivot lies 50 units inside the parent's right edge.
    rect.SetAnchors(anchor, anchor);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return object;
}

GameObject& UiParts::Stretched(const std::string& name, Transform& parent) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // The anchors span the parent, so sizeDelta is what gets added to the parent's size; 0 keeps
    // the two equal.
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect.sizeDelta = glm::vec2(0.0f);
    return object;
}

Image& UiParts::AddImage(GameObject& object, Shape shape, const glm::vec4& color) {
    auto& image = object.AddComponent<Image>();
    image.shape = shape;
    image.color = color;
    return image;
}

Text& UiParts::AddText(GameObject& object, std::string text, float size, const glm::vec4& color,
                       Text::Alignment alignment) {
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
    return label;
}

Text& UiParts::Label(const std::string& name, Transform& parent, std::string text, float size,
                     const glm::vec4& color, Text::Alignment alignment) {
    // The text gets a child object of its own, so the parent can carry an image.
    return AddText(Stretched(name, parent), std::move(text), size, color, alignment);
}

}  // namespace hl::content
