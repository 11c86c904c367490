#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace hl {

// A text label in DejaVu Sans. Lines break at '\n' only. With richText, the tags
// <color=#RRGGBB> or <color=#RRGGBBAA> ... </color> colour a run, and any other
// <tag> (<b>, <size=..>, ...) is dropped from the text shown. A backdrop colour with
// some alpha draws a plate with round ends under the lines, fitted to them, that fades with the text.
class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

    std::string text;
    float fontSize = 48.0f;                 // line height of the glyphs, canvas units
    Alignment alignment = Alignment::MiddleCenter;
    bool richText = true;
    float lineSpacing = 1.0f;               // multiple of the font's line height
    glm::vec4 backdrop{0.0f};               // the plate's linear RGBA at full fade; alpha 0 draws none
    glm::vec2 backdropPadding{0.0f};        // the plate's margin around the lines, canvas units each side

    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // Width and height the text takes at fontSize, canvas units.
    glm::vec2 preferredSize() const;

    void Draw(ShapeBatch& batch, const glm::mat4& worldMatrix, const glm::vec4& tint) const override;
};

}  // namespace hl
