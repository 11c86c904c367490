#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hl::cards {

// Building blocks shared by the service cards (house ad, review) that the window loop shows.

GameObject& UiChild(const char* name, Transform& parent);                         // a new child with a RectTransform
void Stretch(RectTransform& rect);                                                // fills its parent, no margins
Text& AddLabel(GameObject& object, std::string text, float size, glm::vec4 color);  // adds a Text; size in canvas units

}  // namespace hl::cards
