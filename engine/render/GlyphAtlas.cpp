#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/runtime/ContentFolder.h"
#include "engine/runtime/Log.h"

namespace hl {
namespace {

constexpr int kGlyphPadding = 6;                  // pixels of distance field around each glyph
constexpr float kDistanceScale = 128.0f / kGlyphPadding;  // field units per pixel
constexpr int kIconPadding = 8;
constexpr const char* kFontFile = "DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint32_t> Charset() {
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) set.push_back(c);
    for (uint32_t c : {0x20ACu, 0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x2713u, 0x2605u}) set.push_back(c);
    return set;
}

// --- 2D signed distances for the icons (negative inside, pixels) ---
float SdCircle(glm::vec2 p, float r) { return glm::length(p) - r; }
float SdRoundBox(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Cut(float a, float b) { return std::max(a, -b); }

float DiamondIcon(glm::vec2 p) {
    const std::vector<glm::vec2> gem{{0, -50}, {56, 14}, {34, 44}, {-34, 44}, {-56, 14}};
    float d = SdPolygon(p, gem);
    d = Cut(d, SdSegment(p, {-56, 14}, {56, 14}, 2.5f));   // the table's edge
    d = Cut(d, SdSegment(p, {-18, 14}, {0, -50}, 2.5f));   // facets
    d = Cut(d, SdSegment(p, {18, 14}, {0, -50}, 2.5f));
    return d;
}
float CashNoteIcon(glm::vec2 p) {
    float d = SdRoundBox(p, {72, 38}, 8);
    d = Cut(d, std::abs(SdRoundBox(p, {60, 27}, 5)) - 2.5f);  // printed border
    d = Cut(d, std::abs(SdCircle(p, 15)) - 4.0f);               // the seal
    return d;
}
float CheckMarkIcon(glm::vec2 p) {
    return std::min(SdSegment(p, {-42, 2}, {-14, -28}, 11), SdSegment(p, {-14, -28}, {44, 36}, 11));
}
float HandIcon(glm::vec2 p) {
    float d = SdRoundBox(p - glm::vec2(4, -26), {32, 30}, 14);                // palm
    d = std::min(d, SdSegment(p, {-14, -10}, {-14, 50}, 10));                 // pointing finger
    d = std::min(d, SdSegment(p, {4, -4}, {4, 8}, 9));                        // folded fingers
    d = std::min(d, SdSegment(p, {20, -6}, {20, 4}, 9));
    d = std::min(d, SdSegment(p, {33, -12}, {33, -2}, 8));
    d = std::min(d, SdSegment(p, {-30, -22}, {-40, 2}, 9));                   // thumb
    return d;
}
float PlayIcon(glm::vec2 p) {
    const float screen = SdRoundBox(p, {64, 46}, 14);
    return Cut(screen, SdPolygon(p, {{-16, -22}, {26, 0}, {-16, 22}}));
}

struct IconDef {
    Shape shape;
    int w, h;
    float (*sdf)(glm::vec2);
};
const IconDef kIcons[] = {
    {Shape::Diamond, 128, 112, DiamondIcon}, {Shape::CashNote, 160, 96, CashNoteIcon},
    {Shape::CheckMark, 112, 96, CheckMarkIcon}, {Shape::Hand, 104, 128, HandIcon},
    {Shape::Play, 144, 112, PlayIcon},
};

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string GlyphAtlas::FontPath() {
    namespace fs = std::filesystem;
    const std::string own = (ContentFolder::Get() / ContentFolder::kFontsFolder / kFontFile).string();
    for (const std::string& candidate : {own, std::string(kSystemFont)})
        if (std::error_code ec; fs::exists(candidate, ec)) return candidate;
    return own;
}

const GlyphAtlas& GlyphAtlas::Get() {
    static const GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    BakeIcons();
    BakeFont();
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize || w > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::BakeIcons() {
    for (const IconDef& def : kIcons) {
        const int w = def.w + 2 * kIconPadding, h = def.h + 2 * kIconPadding;
        int x0, y0;
        if (!Place(w, h, x0, y0)) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::vec2 p(x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f));
                const float d = def.sdf(p);
                const float v = 128.0f - d * (128.0f / kIconPadding);
                pixels_[static_cast<size_t>(y0 + y) * kSize + x0 + x] =
                    static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
        Icon icon;
        icon.uv = glm::vec4(x0, y0, x0 + w, y0 + h) / static_cast<float>(kSize);
        icon.size = glm::vec2(w, h);
        icons_[static_cast<int>(def.shape)] = icon;
    }
}

void GlyphAtlas::BakeFont() {
    const std::string path = FontPath();
    font_ = ReadFile(path);
    stbtt_fontinfo info;
    if (font_.empty() || !stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0))) {
        Log::Error("font {} could not be read; text labels stay empty (put DejaVuSans.ttf there)", path);
        font_.clear();
        return;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kGlyphPixelHeight);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascent_ = ascent * scale;
    lineHeight_ = (ascent - descent + lineGap) * scale;

    const std::vector<uint32_t> charset = Charset();
    for (uint32_t c : charset) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (index == 0 && c != ' ') continue;
        int advance, bearing;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        Glyph g;
        g.advance = advance * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, kGlyphPadding, 128, kDistanceScale, &w, &h,
                                               &xoff, &yoff);
        if (sdf != nullptr) {
            int x0, y0;
            if (Place(w, h, x0, y0)) {
                for (int y = 0; y < h; ++y)
                    std::copy_n(sdf + static_cast<size_t>(y) * w, w,
                                pixels_.begin() + static_cast<std::ptrdiff_t>((y0 + y) * kSize + x0));
                g.uv = glm::vec4(x0, y0, x0 + w, y0 + h) / static_cast<float>(kSize);
                g.size = glm::vec2(w, h);
                g.offset = glm::vec2(xoff, -yoff);
            }
            stbtt_FreeSDF(sdf, nullptr);
        }
        glyphs_[c] = g;
    }
    for (uint32_t a : charset)
        for (uint32_t b : charset) {
            if (a > 126 || b > 126) continue;  // kerning matters for the everyday letters only
            const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            if (k != 0) kerning_[(static_cast<uint64_t>(a) << 32) | b] = k * scale;
        }
}

const GlyphAtlas::Glyph* GlyphAtlas::FindGlyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

const GlyphAtlas::Icon& GlyphAtlas::icon(Shape shape) const {
    static const Icon none;
    auto it = icons_.find(static_cast<int>(shape));
    return it == icons_.end() ? none : it->second;
}

float GlyphAtlas::Kerning(uint32_t a, uint32_t b) const {
    auto it = kerning_.find((static_cast<uint64_t>(a) << 32) | b);
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace hl
