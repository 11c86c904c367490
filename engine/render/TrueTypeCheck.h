#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hl {

// stb_truetype trusts its input: it reads wherever a font's table directory points. This
// looks at a font file before stb does: one TrueType or OpenType font (not a collection)
// whose table directory and tables lie inside the file, with the tables stb reads on
// opening it present and long enough. Glyph outlines themselves are not checked.
class TrueTypeCheck {
public:
    // Empty when the bytes pass, else why not, in a few words.
    static std::string Problem(const std::vector<uint8_t>& font);
};

}  // namespace hl
