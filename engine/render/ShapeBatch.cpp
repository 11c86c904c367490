/*
 * Turns flat graphics into quads of four vertices each, gathered in one list. AddShape picks the
 * outline mode and, for icons, a fitted rectangle; AddRect places the corners in the world;
 * AddQuad writes the vertices. Outline and fill travel as vertex data, so quads of different looks
 * can share a batch.
 */
#include "engine/render/ShapeBatch.h"

#include <algorithm>

#include "engine/render/GlyphAtlas.h"

namespace hl {
namespace {

// Packs the fill settings into one float: method + 4 × origin + 16 × clockwise.
float FillCode(const ShapeBatch::Style& s) {
    // Method and origin both run from 0 to 3, so the parts never overlap: Radial360 from Top,
    // clockwise, gives 3 + 12 + 16 = 31.
    return static_cast<float>(static_cast<int>(s.fill) + 4 * static_cast<int>(s.fillOrigin) +
                              16 * (s.fillClockwise ? 1 : 0));
}

}  // namespace

void ShapeBatch::AddQuad(const std::array<glm::vec3, 4>& corners, const glm::vec2& size, const Style& style) {
    static const glm::vec2 kCornerUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec4 shape(static_cast<float>(style.mode), style.radius, std::clamp(style.fillAmount, 0.0f, 1.0f),
                          FillCode(style));
    // Atlas rows run top-down: the quad's top edge takes v0.
    const glm::vec2 atlasUv[4] = {{style.uv.x, style.uv.w}, {style.uv.z, style.uv.w}, {style.uv.z, style.uv.y},
                                  {style.uv.x, style.uv.y}};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(ShapeVertex{corners[i], atlasUv[i], style.color, glm::vec4(kCornerUv[i], size), shape});
}

void ShapeBatch::AddRect(const glm::mat4& toWorld, const glm::vec2& min, const glm::vec2& max, const Style& style) {
    auto at = [&](float x, float y) { return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)); };
    // The size is taken before toWorld scales the corners, so a corner radius is measured in the
    // same local units.
    AddQuad({at(min.x, min.y), at(max.x, min.y), at(max.x, max.y), at(min.x, max.y)}, max - min, style);
}

void ShapeBatch::AddShape(const glm::mat4& toWorld, const glm::vec2& min, const glm::vec2& max, Shape shape,
                          const glm::vec4& color, float cornerRadius, const Style& fill) {
    Style style = fill;
    style.color = color;
    glm::vec2 lo = min, hi = max;
    switch (shape) {
        case Shape::Rect: style.mode = Mode::Box; style.radius = 0.0f; break;
        case Shape::RoundedRect:
            style.mode = Mode::Box;
            // Capped at half the shorter side so that rounded corners can't overlap: a 4 × 1 box
            // asking for radius 2 gets 0.5.
            style.radius = std::min(cornerRadius, 0.5f * std::min(max.x - min.x, max.y - min.y));
            break;
        case Shape::Circle: style.mode = Mode::Ellipse; style.radius = 0.0f; break;
        default: {
            const GlyphAtlas::Icon& icon = GlyphAtlas::Get().icon(shape);
            if (icon.size.x <= 0.0f) return;
            const glm::vec2 box = max - min;
            // The smaller ratio makes both sides fit: a 2 × 1 icon in a box from (0, 0) to (4, 4)
            // scales by 2 and spans (0, 1) to (4, 3).
            const float fit = std::min(box.x / icon.size.x, box.y / icon.size.y);
            const glm::vec2 drawn = icon.size * fit;
            lo = (min + max - drawn) * 0.5f;
            hi = lo + drawn;
            style.mode = Mode::Glyph;
            style.uv = icon.uv;
            break;
        }
    }
    AddRect(toWorld, lo, hi, style);
}

}  // namespace hl
