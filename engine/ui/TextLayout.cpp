/*
 * Turns a UTF-8 string into positioned, coloured characters in one pass. Build keeps a pen
 * position along the current line and a stack of open colour tags; each character is stored with
 * the top colour and the pen, and a newline stores the pen as the line's width. Storage is
 * recycled on two levels: lines already in the layout are overwritten in place, and surplus ones
 * move to a per-thread spare list that any later build on that thread can draw from.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "engine/render/GlyphAtlas.h"

namespace hl {
namespace {

constexpr size_t kSpareLineRoom = 16;  // lines kept aside before the list of them grows

// One codepoint from UTF-8 at `i` (advanced past it); malformed input gives '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow: 0xC3 >> 5 is 6, so one. A
    // stray continuation byte matches no case and gives -1.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    // A bad or cut-off sequence uses up one byte only, so decoding picks up again at the very next
    // byte.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    // The mask drops the length bits of the lead byte. For 0xC3 0xA9 it leaves 3, and (3 << 6) |
    // 0x29 gives 233, which is é.
    uint32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// "#RRGGBB" or "#RRGGBBAA" as a colour; false if malformed.
bool ParseHexColor(std::string_view v, glm::vec4& out) {
    // The two lengths allowed leave whole pairs of digits after the '#'. Seven characters give
    // three pairs, and alpha stays at 1.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    glm::vec4 c(1.0f);
    for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        unsigned value = 0;
        const char* first = v.data() + 1 + k * 2;
        // Checking the end pointer rejects a pair like "1G", where parsing stops after one digit.
        // `out` is written only once all pairs have passed.
        if (std::from_chars(first, first + 2, value, 16).ptr != first + 2) return false;
        c[static_cast<int>(k)] = value / 255.0f;
    }
    out = c;
    return true;
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, float fontSize, float lineSpacing, bool rich,
                             const glm::vec4& baseColor) {
    TextLayout layout;
    Build(layout, text, fontSize, lineSpacing, rich, baseColor);
    return layout;
}

void TextLayout::Build(TextLayout& layout, std::string_view text, float fontSize, float lineSpacing, bool rich,
                       const glm::vec4& baseColor) {
    const GlyphAtlas& atlas = GlyphAtlas::Get();
    layout.scale = fontSize / GlyphAtlas::kGlyphPixelHeight;
    // lineSpacing stretches the line height alone; glyph scale and ascent stay as they are.
    layout.lineHeight = atlas.lineHeight() * layout.scale * lineSpacing;
    layout.ascent = atlas.ascent() * layout.scale;
    // Lines a build no longer needs wait here with their storage for the next one that does.
    static thread_local std::vector<Line> spareLines = [] {
        std::vector<Line> room;
        room.reserve(kSpareLineRoom);
        return room;
    }();
    size_t used = 0;  // lines of this text so far; those past it are the last build's
    // Reuses the next line in place, then a spare one, and makes a new one last. Growing the list
    // can move its lines, so the loop below reaches the current line by index and holds no
    // reference.
    const auto startLine = [&layout, &used] {
        if (used == layout.lines.size()) {
            if (spareLines.empty()) {
                layout.lines.emplace_back();
            } else {
                layout.lines.push_back(std::move(spareLines.back()));
                spareLines.pop_back();
            }
        }
        Line& line = layout.lines[used++];
        line.chars.clear();
        line.width = 0.0f;
    };
    startLine();

    static thread_local std::vector<glm::vec4> colors;  // the open colour tags' colours, innermost last
    // The base colour sits at the bottom and is never popped, so colors.back() is valid even after
    // a stray closing tag.
    colors.assign(1, baseColor);
    uint32_t previous = 0;
    float pen = 0.0f;
    for (size_t i = 0; i < text.size();) {
        if (rich && text[i] == '<') {
            const size_t close = text.find('>', i);
            // A '<' with no '>' after it falls through and is shown as an ordinary character.
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                glm::vec4 c;
                if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), c))
                    colors.push_back(glm::vec4(glm::vec3(c), c.a * baseColor.a));
                else if (tag == "/color" && colors.size() > 1)
                    colors.pop_back();
                i = close + 1;
                continue;
            }
        }
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            layout.lines[used - 1].width = pen;
            startLine();
            pen = 0.0f;
            previous = 0;
            continue;
        }
        const GlyphAtlas::Glyph* g = atlas.FindGlyph(cp);
        // A codepoint without a glyph takes no room, and kerning then joins its two neighbours.
        if (g == nullptr) continue;
        // Kerning moves the pen before the position is stored, so it shifts this character and
        // those after it.
        if (previous != 0) pen += atlas.Kerning(previous, cp) * layout.scale;
        layout.lines[used - 1].chars.push_back(Char{cp, colors.back(), pen});
        pen += g->advance * layout.scale;
        previous = cp;
    }
    layout.lines[used - 1].width = pen;
    // The line count must match this text, since size() and drawing go by lines.size(). After a
    // build of three lines, a text of one moves two to the spares.
    while (layout.lines.size() > used) {
        spareLines.push_back(std::move(layout.lines.back()));
        layout.lines.pop_back();
    }
}

// Empty text still has the one line Build starts with, so its size is zero wide and one line high.
glm::vec2 TextLayout::size() const {
    float w = 0.0f;
    for (const Line& l : lines) w = std::max(w, l.width);
    return glm::vec2(w, lineHeight * static_cast<float>(lines.size()));
}

}  // namespace hl
