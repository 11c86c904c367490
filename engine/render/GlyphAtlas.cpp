/*
 * Builds the 1024 × 1024 distance-field image in memory, together with the tables that say where a
 * glyph or icon lies in it. The constructor places the icons first, drawn from small distance
 * functions, then the font, which comes either from the cache file or from a fresh stb_truetype
 * bake; both routes end in the same BakedFont and the same placement. All rectangles go through
 * one shelf packer whose position is shared state, so the order of placing decides the layout. The
 * cache directory is read during construction, so it has to be set before the first Get.
 * Afterwards the atlas is only looked up, never changed.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/render/TrueTypeCheck.h"
#include "engine/runtime/ContentFolder.h"
#include "engine/runtime/Log.h"

namespace hl {
namespace {

constexpr uint32_t kLastKernedCodepoint = 126;  // kerning matters for the everyday letters only
// 127 × 127 = 16129, an upper limit on the pairs a bake can produce; ReadCache refuses a file that
// claims more.
constexpr uint32_t kMostKerningPairs = (kLastKernedCodepoint + 1) * (kLastKernedCodepoint + 1);

constexpr int kGlyphPadding = 6;                  // pixels of distance field around each glyph
// The field falls from 128 at the outline to 0 exactly at the padding's rim: 6 pixels × 21.33 =
// 128. Changing the padding therefore changes the slope of the field as well.
constexpr float kDistanceScale = 128.0f / kGlyphPadding;  // field units per pixel
constexpr int kIconPadding = 8;
constexpr const char* kFontFile = "DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives 95 + 96 + 9 = 200 codepoints without duplicates. The order matters: it is the order of the
// glyphs in the cache and of their packing, and it is hashed into the cache key.
std::vector<uint32_t> Charset() {
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) set.push_back(c);
    for (uint32_t c : {0x20ACu, 0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x2713u, 0x2605u, 0x2212u, 0x266Au}) set.push_back(c);
    return set;
}

// --- 2D signed distances for the icons (negative inside, pixels) ---
float SdCircle(glm::vec2 p, float r) { return glm::length(p) - r; }
// `half` is the full half-extent, rounding included: the box is shrunk by r and the distance then
// reduced by r. With half (72, 38), r 8 and p (72, 0), q is (8, -30), so the result is 8 + 0 - 8 =
// 0, on the edge.
float SdRoundBox(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A stroke with round ends, r being half its width. The ends a and b must differ, since the
// projection divides by the squared length between them.
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Needs at least one corner; the corners may run either way round. d holds the squared distance to
// the nearest edge, so one square root at the end is enough.
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips the sign once for each edge that a ray from p crosses, so an odd number of
        // crossings ends up negative, which is inside. Taking one end with >= and the other with <
        // keeps a corner shared by two edges from counting twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Takes shape b out of shape a. Deep inside a (-10) but within a groove b (-2.5) gives max(-10,
// 2.5) = 2.5, which is outside.
float Cut(float a, float b) { return std::max(a, -b); }

// Icon coordinates have their origin at the centre and y upwards, in pixels, so the gem's tip is
// at the bottom. A shape has to stay within half the width and height given in kIcons: here ±64 by
// ±56.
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
// The parts overlap and are joined with min, so no seams show between palm and fingers.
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

float PointerIcon(glm::vec2 p) {
    const float shaft = SdRoundBox(p - glm::vec2(0, 26), {19, 24}, 7);
    // Subtracting a constant grows the shape outwards by that much, so the head's tip reaches y =
    // -51, still inside the icon's ±56.
    const float head = SdPolygon(p, {{-46, 10}, {46, 10}, {0, -46}}) - 5.0f;  // corners rounded by 5
    return std::min(shaft, head);
}
float DressIcon(glm::vec2 p) {
    float d = SdSegment(p, {0, 52}, {0, 42}, 3.5f);                               // the hanger's hook
    d = std::min(d, std::min(SdSegment(p, {0, 42}, {-34, 30}, 4), SdSegment(p, {0, 42}, {34, 30}, 4)));
    d = std::min(d, SdRoundBox(p - glm::vec2(0, 16), {13, 12}, 4));               // bodice
    d = std::min(d, SdPolygon(p, {{-10, 6}, {10, 6}, {40, -52}, {-40, -52}}));    // flared skirt
    // Cut last, so that the seam goes through both the bodice and the skirt, which overlap at this
    // height.
    return Cut(d, SdSegment(p, {-12, 4}, {12, 4}, 2.5f));                          // the waist seam
}

// w and h leave out the padding, which BakeIcons adds on each side.
struct IconDef {
    Shape shape;
    int w, h;
    float (*sdf)(glm::vec2);
};
const IconDef kIcons[] = {
    {Shape::Diamond, 128, 112, DiamondIcon}, {Shape::CashNote, 160, 96, CashNoteIcon},
    {Shape::CheckMark, 112, 96, CheckMarkIcon}, {Shape::Hand, 104, 128, HandIcon},
    {Shape::Play, 144, 112, PlayIcon},       {Shape::Pointer, 112, 112, PointerIcon},
    {Shape::Dress, 96, 120, DressIcon},
};

// Opens at the end so that tellg gives the size. An unreadable file and an empty one both come
// back as an empty vector, which BakeFont reports as one case.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

}  // namespace

std::string GlyphAtlas::FontPath() {
    namespace fs = std::filesystem;
    const std::string own = (ContentFolder::Get() / ContentFolder::kFontsFolder / kFontFile).string();
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing.
    for (const std::string& candidate : {own, std::string(kSystemFont)})
        if (std::error_code ec; fs::exists(candidate, ec)) return candidate;
    // With neither file present the content folder's path is returned, so the error BakeFont logs
    // names the place where the font belongs.
    return own;
}

const GlyphAtlas& GlyphAtlas::Get() {
    // A function-local static: the first call bakes, and other threads calling meanwhile wait
    // until it is done.
    static const GlyphAtlas atlas;
    return atlas;
}

// Zero means far outside a shape, so unused pixels draw as nothing. Icons come first and do not
// depend on the font, so they exist even when it cannot be read.
GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    BakeIcons();
    BakeFont();
}

// Fills shelves from left to right. A rectangle that would pass the right side opens a new shelf
// below the tallest one so far: at shelfX_ 1000 a width of 40 gives 1040 > 1024. x and y are
// written only when it returns true. The seven icons take 975 pixels with their gaps and share the
// first shelf.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize || w > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    // One empty pixel stays between neighbours, so that a linearly filtered sample at one
    // rectangle's rim does not mix in the next.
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
                // Samples at pixel centres and turns y over, because rows run downwards while the
                // icon functions have y up. For the padded diamond, 144 × 128, the first pixel is
                // p = (-71.5, 63.5).
                const glm::vec2 p(x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f));
                const float d = def.sdf(p);
                // Turns the sign round, so that inside is above 128, at 16 units per pixel: 2
                // pixels outside gives 96, and 8 pixels outside gives 0.
                const float v = 128.0f - d * (128.0f / kIconPadding);
                pixels_[static_cast<size_t>(y0 + y) * kSize + x0 + x] =
                    static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
        Icon icon;
        // Both the rectangle and the size include the padding. The diamond, placed first, gets uv
        // (0, 0, 0.140625, 0.125).
        icon.uv = glm::vec4(x0, y0, x0 + w, y0 + h) / static_cast<float>(kSize);
        icon.size = glm::vec2(w, h);
        icons_[static_cast<int>(def.shape)] = icon;
    }
}

// A glyph as the font gives it, before it is placed in the atlas.
struct BakedGlyph {
    // The fields have fixed widths because WriteCache stores them as raw bytes.
    uint32_t codepoint = 0;
    float advance = 0.0f;
    int32_t w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<uint8_t> sdf;  // w × h, empty when the glyph has no bitmap
};
// Declared in the header, so it must stay outside the unnamed namespace to be the same type there
// and here.
struct BakedFont {
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    std::vector<BakedGlyph> glyphs;                  // in charset order; glyphs the font lacks left out
    std::vector<std::pair<uint64_t, float>> kerning;  // (a << 32 | b, pixels)
};

namespace {

// Compared first when reading; a file that starts with anything else is ignored and baked anew.
constexpr uint64_t kCacheMagic = 0x31534c5441484c48;  // "HLHATLS1"
constexpr const char* kCacheFile = "glyph-atlas.bin";

// Passing an earlier result as `hash` continues it, so several blocks hash as if they lay end to
// end.
uint64_t Fnv1a(const void* data, size_t bytes, uint64_t hash = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// What the baked font depends on: the font file, the charset and the bake's constants.
uint64_t CacheKey(const std::vector<uint8_t>& font, const std::vector<uint32_t>& charset) {
    uint64_t key = Fnv1a(font.data(), font.size());
    key = Fnv1a(charset.data(), charset.size() * sizeof(uint32_t), key);
    const float constants[] = {GlyphAtlas::kGlyphPixelHeight, static_cast<float>(kGlyphPadding), kDistanceScale};
    return Fnv1a(constants, sizeof(constants), key);
}

BakedFont BakeWithStb(const stbtt_fontinfo& info, const std::vector<uint32_t>& charset) {
    BakedFont out;
    // Scales by the em and not by ascent to descent: in a font with 2048 units per em, one unit is
    // 48 / 2048 pixels, so an advance of 1024 units becomes 24.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, GlyphAtlas::kGlyphPixelHeight);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    out.ascent = ascent * scale;
    // stb gives the descent as a negative number, so subtracting it adds the depth below the
    // baseline.
    out.lineHeight = (ascent - descent + lineGap) * scale;
    for (uint32_t c : charset) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Index 0 is the font's missing-glyph box. Skipping it lets FindGlyph fall back to '?'; a
        // space is kept regardless, so that it still advances the pen.
        if (index == 0 && c != ' ') continue;
        int advance, bearing;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        BakedGlyph g;
        g.codepoint = c;
        g.advance = advance * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // Null for a glyph without an outline, such as the space; it then keeps its advance and an
        // empty field. The 128 is the edge value and must agree with the one BakeIcons uses.
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, kGlyphPadding, 128, kDistanceScale, &w, &h,
                                               &xoff, &yoff);
        if (sdf != nullptr) {
            g.w = w, g.h = h, g.xoff = xoff, g.yoff = yoff;
            g.sdf.assign(sdf, sdf + static_cast<size_t>(w) * h);
            stbtt_FreeSDF(sdf, nullptr);
        }
        out.glyphs.push_back(std::move(g));
    }
    // Tries ordered pairs, since AV and VA may differ. Zero results are left out because Kerning
    // returns 0 for a pair it does not find.
    for (uint32_t a : charset)
        for (uint32_t b : charset) {
            if (a > kLastKernedCodepoint || b > kLastKernedCodepoint) continue;
            const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            if (k != 0) out.kerning.emplace_back((static_cast<uint64_t>(a) << 32) | b, k * scale);
        }
    return out;
}

// Copies the value's bytes as they lie in memory, so T must be a plain number type and the file is
// in the machine's own byte order.
template <class T> void Put(std::ostream& out, const T& v) { out.write(reinterpret_cast<const char*>(&v), sizeof(v)); }
template <class T> bool Take(std::istream& in, T& v) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof(v)));
}

// Writes the baked font beside a temporary name and renames it over the cache, so a
// reader never sees half a file. A cache that cannot be written is only a slower start.
void WriteCache(const std::filesystem::path& path, uint64_t key, const BakedFont& font) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. The order of the writes is the
        // file's format, and ReadCache has to take the fields in the same order.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        Put(out, kCacheMagic);
        Put(out, key);
        Put(out, font.ascent);
        Put(out, font.lineHeight);
        Put(out, static_cast<uint32_t>(font.glyphs.size()));
        for (const BakedGlyph& g : font.glyphs) {
            Put(out, g.codepoint);
            Put(out, g.advance);
            Put(out, g.w), Put(out, g.h), Put(out, g.xoff), Put(out, g.yoff);
            Put(out, static_cast<uint32_t>(g.sdf.size()));
            out.write(reinterpret_cast<const char*>(g.sdf.data()), static_cast<std::streamsize>(g.sdf.size()));
        }
        Put(out, static_cast<uint32_t>(font.kerning.size()));
        for (const auto& [pair, pixels] : font.kerning) Put(out, pair), Put(out, pixels);
        // Flushing brings out a late write error, such as a full disk, before the old cache is
        // replaced.
        if (!out.flush()) return;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) Log::Warn("glyph atlas cache {} could not be written: {}", path.string(), ec.message());
}

// The cached bake for `key`, or nothing when the file is missing, from another font or damaged.
std::optional<BakedFont> ReadCache(const std::filesystem::path& path, uint64_t key) {
    constexpr uint32_t kMostGlyphs = 4096;
    constexpr int32_t kLargestSide = GlyphAtlas::kSize;
    std::ifstream in(path, std::ios::binary);
    uint64_t magic = 0, storedKey = 0;
    if (!in || !Take(in, magic) || magic != kCacheMagic || !Take(in, storedKey) || storedKey != key) return std::nullopt;
    BakedFont font;
    uint32_t count = 0;
    if (!Take(in, font.ascent) || !Take(in, font.lineHeight) || !Take(in, count) || count > kMostGlyphs)
        return std::nullopt;
    font.glyphs.resize(count);
    for (BakedGlyph& g : font.glyphs) {
        uint32_t bytes = 0;
        if (!Take(in, g.codepoint) || !Take(in, g.advance) || !Take(in, g.w) || !Take(in, g.h) || !Take(in, g.xoff) ||
            !Take(in, g.yoff) || !Take(in, bytes))
            return std::nullopt;
        // The sides are limited to 1024 first, so w × h is at most 1048576 and cannot overflow.
        // The byte count must match it exactly, because PlaceFont copies h rows of w bytes without
        // checking again.
        if (g.w < 0 || g.h < 0 || g.w > kLargestSide || g.h > kLargestSide ||
            (bytes != 0 && bytes != static_cast<uint32_t>(g.w * g.h)))
            return std::nullopt;
        g.sdf.resize(bytes);
        if (!in.read(reinterpret_cast<char*>(g.sdf.data()), bytes)) return std::nullopt;
    }
    uint32_t kerns = 0;
    // Bounded by what a bake can hold, before anything is made of it: a damaged count asked for ~270 MB.
    if (!Take(in, kerns) || kerns > kMostKerningPairs) return std::nullopt;
    font.kerning.resize(kerns);
    for (auto& [pair, pixels] : font.kerning)
        if (!Take(in, pair) || !Take(in, pixels)) return std::nullopt;
    return font;
}

}  // namespace

void GlyphAtlas::SetCacheDirectory(std::filesystem::path dir) { CacheDirectory() = std::move(dir); }

// A local static, so the path exists whenever it is first asked for, even during another file's
// static initialisation.
std::filesystem::path& GlyphAtlas::CacheDirectory() {
    static std::filesystem::path dir;
    return dir;
}

// On failure the glyph table stays empty and hasFont_ stays false, while the icons already baked
// remain usable.
void GlyphAtlas::BakeFont() {
    const std::string path = FontPath();
    const std::vector<uint8_t> font = ReadFile(path);
    // The check comes first: stb would read a damaged font's tables wherever they claim to be.
    const std::string problem = font.empty() ? "it is missing or empty" : TrueTypeCheck::Problem(font);
    stbtt_fontinfo info;
    // stb keeps pointers into the font's bytes, so `font` must stay alive and unchanged for as
    // long as `info` is used.
    if (!problem.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
        Log::Error("font {} could not be read ({}); text labels stay empty (put DejaVuSans.ttf there)", path,
                   problem.empty() ? "stb_truetype refused it" : problem);
        return;
    }
    hasFont_ = true;
    const std::vector<uint32_t> charset = Charset();
    const std::filesystem::path& dir = CacheDirectory();
    const uint64_t key = CacheKey(font, charset);
    // An empty directory switches off both reading and writing. A missing, stale or damaged file
    // counts as a miss, which the bake below makes good by writing a new one.
    std::optional<BakedFont> baked = dir.empty() ? std::nullopt : ReadCache(dir / kCacheFile, key);
    if (!baked) {
        baked = BakeWithStb(info, charset);
        if (!dir.empty()) WriteCache(dir / kCacheFile, key, *baked);
    }
    PlaceFont(*baked);
}

void GlyphAtlas::PlaceFont(const BakedFont& font) {
    ascent_ = font.ascent;
    lineHeight_ = font.lineHeight;
    for (const BakedGlyph& b : font.glyphs) {
        Glyph g;
        g.advance = b.advance;
        int x0, y0;
        // A glyph with no bitmap, or one that no longer fits, is still entered with its advance
        // and a size of zero, so text keeps its spacing.
        if (!b.sdf.empty() && Place(b.w, b.h, x0, y0)) {
            for (int y = 0; y < b.h; ++y)
                std::copy_n(b.sdf.begin() + static_cast<std::ptrdiff_t>(y) * b.w, b.w,
                            pixels_.begin() + static_cast<std::ptrdiff_t>((y0 + y) * kSize + x0));
            g.uv = glm::vec4(x0, y0, x0 + b.w, y0 + b.h) / static_cast<float>(kSize);
            g.size = glm::vec2(b.w, b.h);
            // stb measures yoff downwards from the baseline, the atlas upwards: a yoff of -40
            // becomes a top edge 40 pixels above it.
            g.offset = glm::vec2(b.xoff, -b.yoff);
        }
        glyphs_[b.codepoint] = g;
    }
    for (const auto& [pair, pixels] : font.kerning) kerning_[pair] = pixels;
}

// The pointer leads into the map and stays valid, since nothing is inserted after construction.
// Null means that '?' is missing too, as when no font was read.
const GlyphAtlas::Glyph* GlyphAtlas::FindGlyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

// An icon that was not baked, or a shape that is no icon, gives a shared empty entry of size zero.
const GlyphAtlas::Icon& GlyphAtlas::icon(Shape shape) const {
    static const Icon none;
    auto it = icons_.find(static_cast<int>(shape));
    return it == icons_.end() ? none : it->second;
}

// a is the left character and goes in the upper 32 bits, the same key BakeWithStb builds.
float GlyphAtlas::Kerning(uint32_t a, uint32_t b) const {
    auto it = kerning_.find((static_cast<uint64_t>(a) << 32) | b);
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace hl
