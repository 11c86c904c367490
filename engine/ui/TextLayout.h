#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hl {

// A text broken into lines of coloured characters, measured at a font size.
struct TextLayout {
    struct Char {
        uint32_t codepoint;
        glm::vec4 color;  // the run's colour
        float x;          // pen position on the line, canvas units
    };
    struct Line {
        std::vector<Char> chars;
        float width = 0.0f;
    };

    std::vector<Line> lines;
    float scale = 1.0f;       // canvas units per atlas pixel
    float lineHeight = 0.0f;  // canvas units
    float ascent = 0.0f;      // canvas units

    // Decodes UTF-8 (bad bytes read as '?'), applies <color=#..> tags when `rich`
    // (other tags are dropped) and measures the lines.
    static TextLayout Build(std::string_view text, float fontSize, float lineSpacing, bool rich,
                            const glm::vec4& baseColor);
    // The same into `into`, reusing its lines' storage: a layout rebuilt each frame grows
    // nothing once it has held as many characters.
    static void Build(TextLayout& into, std::string_view text, float fontSize, float lineSpacing, bool rich,
                      const glm::vec4& baseColor);
    glm::vec2 size() const;  // widest line, all lines' height
};

}  // namespace hl
