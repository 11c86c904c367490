/*
 * Measures a label and turns it into shapes for a ShapeBatch. Both paths rebuild a TextLayout from
 * the label's current fields on each call, so a changed string or size needs no invalidation.
 * Measuring returns the layout's size; drawing places the block of lines in the RectTransform's
 * rectangle, adds the backdrop plate first and then one quad per glyph, so the letters lie over
 * the plate. The two kept layouts are shared by all labels, so these calls belong on one thread.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/ShapeBatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace hl {
namespace {

// The layouts measuring and drawing build, kept: text drawn every frame allocates nothing.
TextLayout& MeasuredLayout() {
    static TextLayout layout;
    return layout;
}

TextLayout& DrawnLayout() {
    static TextLayout layout;
    return layout;
}

}  // namespace

// The size is returned by value because the next label measured overwrites the shared layout.
glm::vec2 Text::preferredSize() const {
    TextLayout& layout = MeasuredLayout();
    TextLayout::Build(layout, text, fontSize, lineSpacing, richText, color);
    return layout.size();
}

void Text::Draw(ShapeBatch& batch, const glm::mat4& worldMatrix, const glm::vec4& tint) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || text.empty()) return;
    const UiRect r = rt->rect();
    TextLayout& layout = DrawnLayout();
    TextLayout::Build(layout, text, fontSize, lineSpacing, richText, color);
    const float blockHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
    // The enum runs row by row in threes, so its order must not change: LowerCenter is 7, giving
    // column 7 % 3 = 1 and row 7 / 3 = 2.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // Upper edge of the whole block, with y pointing up. Nothing is clipped: a block taller than
    // the rectangle spills out of it.
    float top = r.max.y;
    if (row == 1) top = r.center().y + blockHeight * 0.5f;
    if (row == 2) top = r.min.y + blockHeight;
    // The glyphs' own ascent, centred in the line, keeps caps and digits visually centred.
    const float lead = (layout.lineHeight - layout.ascent) * 0.5f;

    if (backdrop.a > 0.0f) {
        float widest = 0.0f;
        for (const TextLayout::Line& line : layout.lines) widest = std::max(widest, line.width);
        float left = r.min.x;
        if (column == 1) left = r.center().x - widest * 0.5f;
        if (column == 2) left = r.max.x - widest;
        const glm::vec2 min(left - backdropPadding.x, top - blockHeight - backdropPadding.y);
        const glm::vec2 max(left + widest + backdropPadding.x, top + backdropPadding.y);
        const glm::vec4 plate(glm::vec3(backdrop) * glm::vec3(tint), backdrop.a * tint.a);
        // Round ends as tall as one line, so a plate of several lines keeps its corners off the letters.
        const float radius = layout.lineHeight * 0.5f + backdropPadding.y;
        batch.AddShape(worldMatrix, min, max, Shape::RoundedRect, plate, radius);
    }

    const GlyphAtlas& atlas = GlyphAtlas::Get();
    // Layout colours already carry color.a, and so does tint.a; dividing it out keeps it from
    // counting twice. With color.a 0.5 and tint.a 0.25 the scale is 0.5, and an untagged character
    // ends at 0.5 × 0.5 = 0.25.
    const float alphaScale = color.a > 0.0f ? tint.a / color.a : 0.0f;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLayout::Line& line = layout.lines[li];
        float x0 = r.min.x;
        if (column == 1) x0 = r.center().x - line.width * 0.5f;
        if (column == 2) x0 = r.max.x - line.width;
        // With a line height of 60 and an ascent of 40, lead is 10 and the first baseline lies 50
        // below top; each further line drops by 60.
        const float baseline = top - lead - layout.ascent - layout.lineHeight * static_cast<float>(li);
        for (const TextLayout::Char& ch : line.chars) {
            const GlyphAtlas::Glyph* g = atlas.FindGlyph(ch.codepoint);
            // Skipping a glyph without width leaves no gap error, as its advance is already in the
            // next character's x.
            if (g == nullptr || g->size.x <= 0.0f) continue;
            const glm::vec2 topLeft(x0 + ch.x + g->offset.x * layout.scale, baseline + g->offset.y * layout.scale);
            const glm::vec2 size = g->size * layout.scale;
            ShapeBatch::Style style;
            style.mode = ShapeBatch::Mode::Glyph;
            style.uv = g->uv;
            style.color = glm::vec4(glm::vec3(ch.color) * glm::vec3(tint), ch.color.a * alphaScale);
            batch.AddRect(worldMatrix, glm::vec2(topLeft.x, topLeft.y - size.y), glm::vec2(topLeft.x + size.x, topLeft.y),
                          style);
        }
    }
}

}  // namespace hl
