// A font file is looked at before stb_truetype opens it: stb reads tables wherever the
// file says, so a damaged font (random bytes, a truncated copy) crashed the first frame.
#include "engine/render/TrueTypeCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/GlyphAtlas.h"

namespace hl {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::HasSubstr;

// Reads the whole file again on each call, so a caller can damage its copy freely. A file that
// can't be opened gives an empty vector rather than an error.
Bytes ShippedFont() {
    std::ifstream in(GlyphAtlas::FontPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The count is stored high byte first, so bytes 1 and 2 read as 258. The font must hold at least
// six bytes.
uint16_t TableCount(const Bytes& font) { return static_cast<uint16_t>(font[4] << 8 | font[5]); }

// Where the directory's record of table `tag` starts.
size_t RecordOf(const Bytes& font, const std::string& tag) {
    // Records are 16 bytes long, start at offset 12 and begin with a four-byte tag. The scan is
    // bounded by the file's size, not by the table count.
    for (size_t at = 12; at + 16 <= font.size(); at += 16)
        if (std::string(font.begin() + static_cast<std::ptrdiff_t>(at), font.begin() + static_cast<std::ptrdiff_t>(at + 4)) == tag)
            return at;
    // Marks the test as failed but doesn't stop it, so a usable offset still has to be returned.
    ADD_FAILURE() << "no " << tag;
    return 12;
}

void Put32(Bytes& font, size_t at, uint32_t v) {
    // Writes the high byte first with shifts of 24, 16, 8 and 0: the value 10 becomes 0, 0, 0, 10.
    for (int i = 0; i < 4; ++i) font[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(TrueTypeCheckTest, TheShippedFontPasses) {
    const Bytes font = ShippedFont();
    // Stops here when the font couldn't be read, so a missing file isn't mistaken for a rejected
    // one.
    ASSERT_GT(font.size(), 1000u);
    EXPECT_EQ(TrueTypeCheck::Problem(font), "");
}

TEST(TrueTypeCheckTest, DamagedFontsAreTurnedDownSayingWhy) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* problem;
    };
    // Within a record, offset 8 holds where the table starts and offset 12 its length. The cut
    // inside the directory leaves it one byte short: with 10 tables, 12 + 160 - 1 = 171 bytes.
    // Overwriting a tag's first letter hides a table without moving anything else.
    const Case cases[] = {
        {"empty", [](Bytes& f) { f.clear(); }, "too short"},
        {"eleven bytes", [](Bytes& f) { f.resize(11); }, "too short"},
        {"random bytes", [](Bytes& f) { for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 2654435761u >> 13); },
         "not a TrueType or OpenType font"},
        {"a collection", [](Bytes& f) { Put32(f, 0, 0x74746366); }, "not a TrueType or OpenType font"},
        {"cut inside the directory", [](Bytes& f) { f.resize(12 + 16 * TableCount(f) - 1); }, "table directory runs past"},
        {"65535 tables", [](Bytes& f) { f[4] = f[5] = 0xff; }, "table directory runs past"},
        {"cut in half", [](Bytes& f) { f.resize(f.size() / 2); }, "runs past the end of the file"},
        {"a table far off", [](Bytes& f) { Put32(f, RecordOf(f, "glyf") + 8, 0xfffffff0u); }, "table glyf runs past"},
        {"no cmap", [](Bytes& f) { f[RecordOf(f, "cmap")] = 'X'; }, "no cmap table"},
        {"a short head", [](Bytes& f) { Put32(f, RecordOf(f, "head") + 12, 10); }, "head table is too short"},
        {"no loca", [](Bytes& f) { f[RecordOf(f, "loca")] = 'X'; }, "no glyf and loca tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one case's damage out of the next.
        Bytes font = ShippedFont();
        c.damage(font);
        EXPECT_THAT(TrueTypeCheck::Problem(font), HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace hl
