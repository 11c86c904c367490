#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shape.h"

namespace hl {

struct BakedFont;  // the font's glyphs as baked, before placing (GlyphAtlas.cpp)

// One greyscale image holding signed-distance fields of the font's glyphs and of
// the procedural icons, so text and icons stay sharp at any size. Built on the
// CPU on first use (no GL needed, so text can be measured headless); the renderer
// uploads it. Distances: 0.5 (128) is the edge, higher is inside.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;               // pixels per side
    static constexpr float kGlyphPixelHeight = 48.0f;  // the font's em height the glyphs are baked at

    struct Glyph {
        glm::vec4 uv{0.0f};      // atlas rectangle: u0, v0 (top-left), u1, v1
        glm::vec2 size{0.0f};    // bitmap pixels at kGlyphPixelHeight
        glm::vec2 offset{0.0f};  // from the pen on the baseline to the bitmap's top-left, pixels, y up
        float advance = 0.0f;    // pen advance, pixels at kGlyphPixelHeight
    };
    struct Icon {
        glm::vec4 uv{0.0f};
        glm::vec2 size{0.0f};  // pixels; its proportions are kept when fitted into a rectangle
    };

    // The process-wide atlas, built on first call. The font is the content folder's
    // fonts/DejaVuSans.ttf (see FontPath); without it text draws nothing and an error is logged once.
    static const GlyphAtlas& Get();
    // Where the font is looked for: the content folder's fonts/, then the system's DejaVu Sans.
    static std::string FontPath();
    // Where the baked font is kept between starts (checked against the font file and the
    // bake's settings; rebaked when they differ). Empty, the default: baked on every start.
    // Call before the first Get.
    static void SetCacheDirectory(std::filesystem::path dir);

    const Glyph* FindGlyph(uint32_t codepoint) const;  // null for characters the atlas lacks ('?' is used)
    const Icon& icon(Shape shape) const;                // icons only (Diamond .. Dress)
    float ascent() const { return ascent_; }            // pixels above the baseline at kGlyphPixelHeight
    float lineHeight() const { return lineHeight_; }    // baseline to baseline, pixels
    float Kerning(uint32_t a, uint32_t b) const;         // pixels to add between a and b
    bool hasFont() const { return hasFont_; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }  // kSize × kSize, row 0 at the top
    static bool IsIcon(Shape shape) { return shape >= Shape::Diamond; }

private:
    GlyphAtlas();
    bool Place(int w, int h, int& x, int& y);  // shelf packing
    void BakeFont();
    void PlaceFont(const BakedFont& font);
    static std::filesystem::path& CacheDirectory();
    void BakeIcons();

    std::vector<uint8_t> pixels_;
    bool hasFont_ = false;  // the font was read (its file is not kept: the glyphs are baked)
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<int, Icon> icons_;
    std::unordered_map<uint64_t, float> kerning_;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace hl
