#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shape.h"

namespace hl {

// One corner of a flat quad for the shape shader.
struct ShapeVertex {
    glm::vec3 position;  // world (or screen-pixel) position
    glm::vec2 uv;        // atlas coordinates (glyph mode)
    glm::vec4 color;     // linear RGBA
    glm::vec4 local;     // u, v across the quad (0..1); the quad's width and height in its own units
    glm::vec4 shape;     // mode, corner radius (box) or edge softness (ellipse), fill amount, fill code
};

// How a flat quad shapes its outline (see ShapeBatch).
enum class ShapeMode { Box = 0, Ellipse = 1, Glyph = 2 };

// The look of one flat quad.
struct ShapeStyle {
    ShapeMode mode = ShapeMode::Box;
    glm::vec4 color{1.0f};
    float radius = 0.0f;             // box: corner radius in the quad's units; ellipse: soft edge, 0..1 of the radius
    glm::vec4 uv{0.0f};              // glyph: atlas rectangle u0, v0 (top), u1, v1
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
};

// Flat quads (UI graphics, sprites, particles, shadow blobs, text) gathered on the
// CPU; the renderer draws a batch in one call. The quad shapes its own outline:
// a box with rounded corners, an ellipse, or a distance-field glyph or icon from
// the GlyphAtlas; and can be cut to a fill amount.
class ShapeBatch {
public:
    using Mode = ShapeMode;
    using Style = ShapeStyle;

    // A quad from its corners (bottom-left, bottom-right, top-right, top-left) and its size in its own units.
    void AddQuad(const std::array<glm::vec3, 4>& corners, const glm::vec2& size, const Style& style);
    // The rectangle min..max of a local plane (z = 0) placed by `toWorld`.
    void AddRect(const glm::mat4& toWorld, const glm::vec2& min, const glm::vec2& max, const Style& style);
    // A Shape filling min..max (icons fitted into it, keeping their proportions).
    void AddShape(const glm::mat4& toWorld, const glm::vec2& min, const glm::vec2& max, Shape shape,
                  const glm::vec4& color, float cornerRadius, const Style& fill = ShapeStyle{});

    const std::vector<ShapeVertex>& vertices() const { return vertices_; }  // four per quad
    size_t quadCount() const { return vertices_.size() / 4; }
    bool empty() const { return vertices_.empty(); }
    void Clear() { vertices_.clear(); }

private:
    std::vector<ShapeVertex> vertices_;
};

}  // namespace hl
