/*
 * Checks the garment catalogue loader from both sides: the shipped file must load and hold its
 * minimum contents, and damaged files must be refused with a ContentError. The parameterised cases
 * read the shipped JSON, change it in memory, write the result to a temporary folder and load it
 * from there, so the shipped file stays untouched. The error's file, entry path and reason are
 * then compared. These cases lean on the shipped list lengths, names and positions, so a change to
 * the catalogue can call for changes here.
 */
#include "content/GarmentCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using C = ClothesCategory;
using hl::test::TempDir;

namespace {

// Parses the file afresh on every call, so an edit made by one case cannot reach the next.
json ShippedCatalogue() {
    std::ifstream in(GarmentCatalogue::DefaultPath());
    return json::parse(in);
}

TEST(GarmentCatalogueTest, TheShippedCatalogueMeetsEveryLimit) {
    const GarmentCatalogue& cat = GarmentCatalogue::Default();
    EXPECT_GE(cat.Of(C::Accessories).size(), 18u);
    EXPECT_GE(cat.Of(C::Bottom).size(), 9u);
    EXPECT_GE(cat.Of(C::Shoes).size(), 9u);
    EXPECT_GE(cat.Of(C::Top).size(), 7u);
    EXPECT_FALSE(cat.Of(C::Outwear).empty());
    EXPECT_FALSE(cat.Of(C::Hair).empty());
    // The position matters as well as the name: these four indices must be socks, and the "sock
    // replaced" case below breaks index 14 to show that the loader holds to it.
    for (int i = 13; i <= 16; ++i) EXPECT_TRUE(cat.Of(C::Accessories)[i].name.starts_with("socks")) << i;
    std::set<std::string> names, kinds;
    for (const auto& a : cat.Of(C::Accessories)) {
        names.insert(a.name);
        // The first three letters serve as the accessory's kind: "hat 1" gives "hat" and "headband
        // 1" gives "hea". The loader refuses names under three characters, so a kind is always
        // full length.
        kinds.insert(a.name.substr(0, 3));
    }
    EXPECT_TRUE(names.contains("socks 2"));
    EXPECT_TRUE(names.contains("socks 3"));
    EXPECT_TRUE(kinds.contains("hat"));
    EXPECT_TRUE(kinds.contains("hea"));
    for (C c : {C::Bottom, C::Outwear, C::Shoes, C::Top})
        for (const auto& g : cat.Of(c)) {
            // A garment without slots would otherwise pass unnoticed, because the loop below would
            // run zero times.
            ASSERT_FALSE(g.slots.empty()) << g.name;
            // Slot 0 sets the count: later slots may have more variants but not fewer, so a
            // variant index that is valid for slot 0 is valid for every slot of the garment.
            for (const auto& slot : g.slots) EXPECT_GE(slot.variants.size(), g.slots[0].variants.size()) << g.name;
        }
    EXPECT_FALSE(cat.hairSequence.empty());
    EXPECT_FALSE(cat.poseSequence.empty());
}

TEST(GarmentCatalogueTest, ColoursAreReadAsRgb) {
    const auto& jeans = GarmentCatalogue::Default().Of(C::Bottom)[0];
    EXPECT_EQ(jeans.slots[0].variants[0].name, "jeans fabric 1");
    const glm::vec4 c = jeans.slots[0].variants[0].color;
    // Each channel is expected as its plain byte over 255, so 0x22 is 34 / 255, about 0.133. A
    // loader that converted sRGB to linear would give about 0.016 and fail.
    EXPECT_NEAR(c.r, 0x22 / 255.0f, 1e-6);
    EXPECT_NEAR(c.g, 0x71 / 255.0f, 1e-6);
    EXPECT_NEAR(c.b, 0xe0 / 255.0f, 1e-6);
    // Six hex digits carry no alpha, so the colour must come out fully opaque.
    EXPECT_EQ(c.a, 1.0f);
}

// Each case breaks the shipped file in one way; the error names the entry and the reason.
struct BrokenCase {
    // Labels the failure messages and also becomes the test's name, so it must be unique even
    // after its punctuation is replaced.
    const char* what;
    std::function<void(json&)> breakIt;
    // Compared in full, whereas the reason below only has to appear somewhere in the error's text.
    const char* entry;
    const char* reason;
};

class BrokenCatalogueTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCatalogueTest, IsRefusedWithFileEntryAndReason) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    const auto file = dir.path() / "catalogue.json";
    json doc = ShippedCatalogue();
    c.breakIt(doc);
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before Load opens it.
    std::ofstream(file) << doc.dump();
    try {
        GarmentCatalogue::Load(file);
        // Reached only when Load accepts the broken file. An exception of another type passes the
        // catch below and fails the test too.
        FAIL() << c.what << ": accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), file.string()) << c.what;
        EXPECT_EQ(e.entry(), c.entry) << c.what;
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.what << ": " << e.what();
        // Pins the layout of the full message: file, entry and reason, joined by a colon and a
        // space.
        EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.entry + ": " + e.reason());
    }
}

// Returns a reference into the document, so edits through it change the case's copy.
json& Garments(json& d, const char* c) { return d["garments"][c]; }

// The count cases remove one entry, so they break a limit only while the shipped list sits exactly
// at it: with a tenth bottom, erasing one would leave nine and be accepted. Accessory 17 is the
// one erased because it lies after the socks, which keep their positions 13 to 16. Entry paths
// quote a garment's name after its index once that name is readable; the nameless shoe is
// therefore just garments.shoes[2].name.
INSTANTIATE_TEST_SUITE_P(
    Limits, BrokenCatalogueTest,
    ::testing::Values(
        BrokenCase{"eight bottoms", [](json& d) { Garments(d, "bottom").erase(8); }, "garments.bottom", "at least 9"},
        BrokenCase{"seventeen accessories", [](json& d) { Garments(d, "accessories").erase(17); }, "garments.accessories", "at least 18"},
        BrokenCase{"eight shoes", [](json& d) { Garments(d, "shoes").erase(0); }, "garments.shoes", "at least 9"},
        BrokenCase{"six tops", [](json& d) { Garments(d, "top").erase(6); }, "garments.top", "at least 7"},
        BrokenCase{"no outwear", [](json& d) { Garments(d, "outwear") = json::array(); }, "garments.outwear", "at least 1"},
        BrokenCase{"no hair", [](json& d) { Garments(d, "hair") = json::array(); }, "garments.hair", "at least 1"},
        BrokenCase{"a slot short of variants",
                   [](json& d) { Garments(d, "bottom")[0]["slots"][1]["variants"].erase(0); },
                   "garments.bottom[0] \"jeans\".slots[1]", "fewer than slot 0's 4"},
        BrokenCase{"no slots", [](json& d) { Garments(d, "top")[2]["slots"] = json::array(); },
                   "garments.top[2] \"tank top\".slots", "at least one material slot"},
        BrokenCase{"sock replaced", [](json& d) { Garments(d, "accessories")[14]["name"] = "scarf 1"; },
                   "garments.accessories[14] \"scarf 1\"", "13 to 16 must be socks"},
        BrokenCase{"no socks 3", [](json& d) { Garments(d, "accessories")[15]["name"] = "socks 9"; }, "garments.accessories",
                   "no accessory named \"socks 3\""},
        BrokenCase{"short accessory name", [](json& d) { Garments(d, "accessories")[2]["name"] = "ba"; },
                   "garments.accessories[2] \"ba\"", "at least 3 characters"},
        BrokenCase{"duplicate name", [](json& d) { Garments(d, "shoes")[4]["name"] = "heels"; },
                   "garments.shoes[4] \"heels\"", "name used twice"},
        BrokenCase{"pool id past the list", [](json& d) { d["pools"]["shoes"].push_back(9); }, "pools.shoes[9]",
                   "9 is not a shoes id (0 to 8)"},
        BrokenCase{"negative pool id", [](json& d) { d["pools"]["top"][0] = -1; }, "pools.top[0]", "not a top id"},
        BrokenCase{"hair sequence id past the list", [](json& d) { d["hairSequence"][1] = 6; }, "hairSequence[1]", "not a hair id"},
        BrokenCase{"empty hair sequence", [](json& d) { d["hairSequence"] = json::array(); }, "hairSequence", "at least one"},
        BrokenCase{"empty pose sequence", [](json& d) { d["poseSequence"] = json::array(); }, "poseSequence", "at least one"},
        BrokenCase{"no skins", [](json& d) { d["body"]["skins"] = json::array(); }, "body.skins", "at least one material"},
        BrokenCase{"bad colour", [](json& d) { d["body"]["eyes"][0]["color"] = "blue"; }, "body.eyes[0].color", "#rrggbb"},
        BrokenCase{"unknown shape", [](json& d) { Garments(d, "bottom")[1]["shape"] = "boots"; },
                   "garments.bottom[1] \"wide trousers\".shape", "not a bottom shape"},
        BrokenCase{"one underwear piece", [](json& d) { d["underwear"].erase(1); }, "underwear", "exactly two pieces"},
        // The lower piece shows under a missing bottom, the upper under a missing top: swapped, the bra would cover the hips.
        BrokenCase{"underwear pieces swapped", [](json& d) { std::swap(d["underwear"][0], d["underwear"][1]); },
                   "underwear[0].shape", "\"bra\" is not a lower underwear shape"},
        BrokenCase{"two lower underwear pieces", [](json& d) { d["underwear"][1]["shape"] = "briefs"; },
                   "underwear[1].shape", "\"briefs\" is not an upper underwear shape"},
        BrokenCase{"missing pools", [](json& d) { d.erase("pools"); }, "catalogue", "missing \"pools\""},
        BrokenCase{"a slot without variants", [](json& d) { Garments(d, "top")[0]["slots"][0]["variants"] = json::array(); },
                   "garments.top[0] \"tee\".slots[0].variants", "at least one variant"},
        BrokenCase{"colour without its hash", [](json& d) { d["body"]["skins"][0]["color"] = "1234567"; },
                   "body.skins[0].color", "#rrggbb"},
        BrokenCase{"colour with a letter past f", [](json& d) { d["body"]["hairs"][0]["color"] = "#12g456"; },
                   "body.hairs[0].color", "#rrggbb"},
        BrokenCase{"colour one digit short", [](json& d) { Garments(d, "accessories")[0]["color"] = "#12345"; },
                   "garments.accessories[0] \"hat 1\".color", "#rrggbb"},
        BrokenCase{"nameless garment", [](json& d) { Garments(d, "shoes")[2]["name"] = ""; }, "garments.shoes[2].name",
                   "non-empty text"},
        BrokenCase{"garment that is a number", [](json& d) { Garments(d, "outwear")[0] = 3; }, "garments.outwear[0]",
                   "expected an object"},
        BrokenCase{"params as a list", [](json& d) { Garments(d, "bottom")[0]["params"] = json::array({1}); },
                   "garments.bottom[0] \"jeans\".params", "object of numbers"},
        BrokenCase{"param as text", [](json& d) { Garments(d, "bottom")[0]["params"]["flare"] = "wide"; },
                   "garments.bottom[0] \"jeans\".params.flare", "expected a number"},
        BrokenCase{"pools as a number", [](json& d) { d["pools"]["shoes"] = 4; }, "pools.shoes", "expected a list"},
        BrokenCase{"duplicate variant name",
                   [](json& d) { Garments(d, "top")[0]["slots"][1]["variants"][0]["name"] = "tee fabric 1"; },
                   "garments.top[0] \"tee\".slots[1].variants[0]", "used twice"},
        BrokenCase{"text where an id goes", [](json& d) { d["pools"]["bottom"][0] = "three"; }, "pools.bottom[0]", "whole number"},
        // Ids past 32 bits must not wrap round to a valid id (4294967296 to 0, -4294967295 to 1).
        BrokenCase{"pool id of 2 to the 32", [](json& d) { d["pools"]["top"][0] = int64_t{1} << 32; }, "pools.top[0]",
                   "out of range"},
        BrokenCase{"hair id wrapping to 1", [](json& d) { d["hairSequence"][0] = 1 - (int64_t{1} << 32); }, "catalogue.hairSequence[0]",
                   "out of range"},
        BrokenCase{"pose code past 64 bits signed", [](json& d) { d["poseSequence"][0] = UINT64_MAX; }, "catalogue.poseSequence[0]",
                   "out of range"},
        BrokenCase{"param beyond a float", [](json& d) { Garments(d, "bottom")[0]["params"]["length"] = 1e300; },
                   "garments.bottom[0] \"jeans\".params.length", "from -10 to 10"},
        // Striped socks a kilometre high would build their mesh until memory ran out.
        BrokenCase{"sock a kilometre high", [](json& d) { Garments(d, "accessories")[16]["params"]["height"] = 1000; },
                   "garments.accessories[16] \"socks 4\".params.height", "from -10 to 10"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "no socks 3" becomes
        // "no_socks_3".
        std::string name = info.param.what;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(GarmentCatalogueTest, AFolderInThePlaceOfTheFileIsRefused) {
    TempDir dir;
    const auto file = dir.path() / "catalogue.json";
    // On Linux a folder can be opened for reading and fails only at the read itself, so checking
    // the open alone would not catch this.
    std::filesystem::create_directory(file);
    try {
        GarmentCatalogue::Load(file);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.entry(), "file");
        // The bracketed text is the system's own wording for the error, matched exactly.
        EXPECT_EQ(e.reason(), "cannot be read (Is a directory)");
    }
}

TEST(GarmentCatalogueTest, AFileThatIsNotJsonIsRefused) {
    TempDir dir;
    const auto file = dir.path() / "catalogue.json";
    // The text stops where a value should follow, so parsing fails before any entry can be named
    // and the error is filed under "file".
    std::ofstream(file) << "{ \"garments\": ";
    try {
        GarmentCatalogue::Load(file);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.entry(), "file");
        EXPECT_NE(e.reason().find("not valid JSON"), std::string::npos);
    }
}

TEST(GarmentCatalogueTest, AMissingFileIsRefused) {
    TempDir dir;
    // The folder is new and nothing was written to it. Only the exception's type is checked here,
    // not its entry or reason.
    EXPECT_THROW(GarmentCatalogue::Load(dir.path() / "absent.json"), ContentError);
}

}  // namespace
