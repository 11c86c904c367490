#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace hl {

// Surface look of one material slot: a name (garment colourways are told apart
// by it), a colour whose alpha fades the surface, and whether it is lit.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};  // linear RGBA in [0, 1]
    bool lit = true;        // false: flat colour (ground markings, UI-like quads)
    bool transparent() const { return color.a < 1.0f; }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, glm::vec4 color, bool lit = true) {
    return std::make_shared<Material>(Material{std::move(name), color, lit});
}

}  // namespace hl
