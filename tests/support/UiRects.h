#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hl::test {

// A fixed-size rectangle under `parent`: both anchors at `anchor`, its pivot at `pivot`,
// `size` canvas units, placed `position` from the anchor.
inline RectTransform& AnchoredRect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                                   glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace hl::test
