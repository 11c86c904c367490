#pragma once
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

// A flat rectangle lying inside an opaque solid that the MeshRenderer on the same object draws
// (a door panel, a wall): a renderer seen wholly behind it by the camera is not drawn. It hides
// only while that renderer is active and enabled and its material `slot` is opaque, so a panel
// that fades or is switched off hides nothing. The rectangle must lie within the solid: any
// line of sight through it has to meet the solid's surface first.
class Occluder : public Component {
public:
    glm::vec3 center{0.0f};    // in the object's own space
    glm::vec2 halfSize{0.5f};  // along the object's x and y axes (the rectangle faces its z axis)
    size_t slot = 0;           // the material slot that draws the solid around the rectangle
};

}  // namespace hl
