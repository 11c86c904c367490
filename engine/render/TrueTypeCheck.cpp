/*
 * Checks a font from the outside in: length, version, table directory, the extent of each table,
 * then the required tables and their least lengths. The order matters, since each size check keeps
 * the reads after it inside the vector. The first failure ends the check and gives the reason.
 */
#include "engine/render/TrueTypeCheck.h"

#include <map>

namespace hl {
namespace {

constexpr size_t kHeaderBytes = 12;       // sfnt version, table count, search hints
constexpr size_t kTableRecordBytes = 16;  // tag, checksum, offset, length
constexpr uint32_t kTrueType = 0x00010000;
constexpr uint32_t kOpenType = 0x4F54544F;  // "OTTO"

struct Required {
    const char* tag;
    uint32_t least;  // the table's least length: up to the last field stb takes from it on opening
};
constexpr Required kRequiredTables[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4}, {"maxp", 6}};

// Big-endian, as sfnt files store numbers; the caller makes sure four bytes exist from `at`.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }

}  // namespace

std::string TrueTypeCheck::Problem(const std::vector<uint8_t>& font) {
    if (font.size() < kHeaderBytes) return "too short for a font";
    const uint32_t version = Read32(font, 0);
    if (version != kTrueType && version != kOpenType) return "not a TrueType or OpenType font";
    const size_t tables = Read16(font, 4);
    // The loop below reads whole records without checking again. Two tables, for example, need 12
    // + 2 * 16 = 44 bytes.
    if (kHeaderBytes + tables * kTableRecordBytes > font.size()) return "its table directory runs past the end of the file";
    std::map<std::string, uint32_t> lengths;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = kHeaderBytes + i * kTableRecordBytes;
        const std::string tag(font.begin() + static_cast<std::ptrdiff_t>(record),
                              font.begin() + static_cast<std::ptrdiff_t>(record + 4));
        // Held in 64 bits so the sum cannot wrap: 0xFFFFFFF0 + 0x20 would become 0x10 in 32 bits
        // and pass.
        const uint64_t offset = Read32(font, record + 8), length = Read32(font, record + 12);
        if (offset + length > font.size()) return "its table " + tag + " runs past the end of the file";
        lengths[tag] = static_cast<uint32_t>(length);
    }
    for (const Required& required : kRequiredTables) {
        const auto it = lengths.find(required.tag);
        if (it == lengths.end()) return std::string("it has no ") + required.tag + " table";
        if (it->second < required.least) return std::string("its ") + required.tag + " table is too short";
    }
    // OpenType fonts marked "OTTO" keep their outlines in a CFF table instead, so only the
    // TrueType version needs these two.
    if (version == kTrueType && (!lengths.contains("glyf") || !lengths.contains("loca"))) return "it has no glyf and loca tables";
    return "";
}

}  // namespace hl
