/*
 * Turns a JSON catalogue into a GarmentCatalogue, or throws at the first rule the data breaks.
 * Load opens and parses the file, then Parse walks it with one Reader, whose typed getters check a
 * value's kind before handing it on and take the entry's path as text, so that a failure names its
 * place. Garments are read first and then checked for number and names, because the pools and the
 * hair sequence hold ids into those lists and are tested against their sizes. A partly read
 * catalogue never gets out, as it stays local to Parse until the last check has passed.
 */
#include "content/GarmentCatalogue.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "content/CharacterMeshes.h"
#include "content/ContentError.h"
#include "engine/runtime/JsonText.h"
#include "engine/runtime/ContentFolder.h"

using nlohmann::json;

namespace {

constexpr const char* kCatalogueFile = "catalogue.json";
// Each value is used as an index into the catalogue's pools, which has five places against six for
// garments. Hair is left out, and its order comes from hairSequence instead.
constexpr std::array<ClothesCategory, 5> kPooledCategories = {ClothesCategory::Accessories, ClothesCategory::Bottom,
                                                              ClothesCategory::Outwear, ClothesCategory::Shoes,
                                                              ClothesCategory::Top};

// Reads one file's entries and reports the first fault with the entry's path.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Never returns, so callers go straight on after a failed check: Field, for one, dereferences
    // its iterator with no else branch.
    [[noreturn]] void Fail(const std::string& entry, const std::string& reason) const {
        throw ContentError(file_, entry, reason);
    }

    // The result points into the parsed document and is valid only while that lives. A parent of
    // the wrong kind gets its own message rather than a misleading "missing" one. A key whose
    // value is null counts as present and is left to the caller's kind check.
    const json& Field(const json& object, const std::string& entry, const char* key) const {
        if (!object.is_object()) Fail(entry, "expected an object");
        const auto it = object.find(key);
        if (it == object.end()) Fail(entry, std::string("missing \"") + key + "\"");
        return *it;
    }
    const json& Array(const json& object, const std::string& entry, const char* key) const {
        const json& value = Field(object, entry, key);
        if (!value.is_array()) Fail(entry + "." + key, "expected a list");
        return value;
    }
    std::string Text(const json& object, const std::string& entry, const char* key) const {
        const json& value = Field(object, entry, key);
        if (!value.is_string() || value.get<std::string>().empty()) Fail(entry + "." + key, "expected a non-empty text");
        return value.get<std::string>();
    }
    glm::vec4 Rgb(const json& object, const std::string& entry) const {
        const std::string text = Text(object, entry, "color");
        // These tests must come before the conversion below: with seven characters and only hex
        // digits after the '#', substr stays in range and stoi cannot throw.
        if (text.size() != 7 || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            Fail(entry + ".color", "\"" + text + "\" is not a colour of the form #rrggbb");
        // Reads two hex digits starting at the given position. For "#ff8000" position 1 gives 255
        // / 255 = 1.0, position 3 gives 128 / 255, about 0.502, and position 5 gives 0. Alpha is
        // fixed at 1, since the text has no place for it.
        const auto channel = [&](size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
        return {channel(1), channel(3), channel(5), 1.0f};
    }
    GarmentCatalogue::Colour Colour(const json& object, const std::string& entry) const {
        return {Text(object, entry, "name"), Rgb(object, entry)};
    }
    std::vector<int32_t> Ids(const json& object, const std::string& entry, const char* key) const {
        std::vector<int32_t> ids;
        const json& list = Array(object, entry, key);
        for (size_t i = 0; i < list.size(); ++i) {
            // A number written with a fraction, such as 2.0, is refused here too. Unsigned values
            // are then compared as unsigned, because 18446744073709551615 read as a signed 64-bit
            // number would turn into -1 and pass. Negative numbers are allowed at this stage;
            // CheckIds refuses them where the list holds ids.
            if (!list[i].is_number_integer()) Fail(Path(entry + "." + key, i), "expected a whole number");
            // Read wide first: a narrowing read would wrap 4294967296 round to a valid id 0.
            const bool fits = list[i].is_number_unsigned() ? list[i].get<uint64_t>() <= uint64_t{INT32_MAX}
                                                           : list[i].get<int64_t>() >= INT32_MIN && list[i].get<int64_t>() <= INT32_MAX;
            if (!fits) Fail(Path(entry + "." + key, i), "is out of range");
            ids.push_back(list[i].get<int32_t>());
        }
        return ids;
    }
    static std::string Path(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// Builds the path used in messages once the name is known, such as garments.accessories[13] "socks
// 2". The number is the garment's id.
std::string GarmentEntry(ClothesCategory c, size_t i, const std::string& name) {
    return Reader::Path("garments." + std::string(CategoryKey(c)), i) + " \"" + name + "\"";
}

// Params are optional, and a garment without them gets an empty map.
std::map<std::string, float> Params(const Reader& in, const json& garment, const std::string& entry) {
    std::map<std::string, float> params;
    const auto it = garment.find("params");
    if (it == garment.end()) return params;
    if (!it->is_object()) in.Fail(entry + ".params", "expected an object of numbers");
    for (const auto& [key, value] : it->items()) {
        if (!value.is_number()) in.Fail(entry + ".params." + key, "expected a number");
        const double number = value.get<double>();
        // Written as "not within the bound" rather than "beyond the bound" so that a NaN, for
        // which every comparison is false, would be refused as well. Both ends are allowed: -10
        // and 10 pass.
        if (!(std::fabs(number) <= GarmentCatalogue::kMaxParam)) {
            const std::string bound = std::to_string(static_cast<int>(GarmentCatalogue::kMaxParam));
            in.Fail(entry + ".params." + key, "expected a number from -" + bound + " to " + bound);
        }
        params[key] = static_cast<float>(number);
    }
    return params;
}

void ReadSlots(const Reader& in, const json& garment, const std::string& entry, GarmentCatalogue::Garment& out) {
    const json& slots = in.Array(garment, entry, "slots");
    if (slots.empty()) in.Fail(entry + ".slots", "a garment with colourways needs at least one material slot");
    // Shared by all slots of the garment, so a material name may not return in another slot
    // either: "red" in slot 0 and again in slot 1 is a fault.
    std::set<std::string> names;
    for (size_t s = 0; s < slots.size(); ++s) {
        const std::string slotEntry = Reader::Path(entry + ".slots", s);
        GarmentCatalogue::Slot slot{in.Text(slots[s], slotEntry, "name"), {}};
        const json& variants = in.Array(slots[s], slotEntry, "variants");
        for (size_t v = 0; v < variants.size(); ++v) {
            const std::string variantEntry = Reader::Path(slotEntry + ".variants", v);
            slot.variants.push_back(in.Colour(variants[v], variantEntry));
            if (!names.insert(slot.variants.back().name).second)
                in.Fail(variantEntry, "material name \"" + slot.variants.back().name +
                                          "\" is used twice in this garment; colourways are told apart by name");
        }
        if (slot.variants.empty()) in.Fail(slotEntry + ".variants", "a material slot needs at least one variant");
        // Slot 0 sets how many variants the others must at least have, as colourway v takes
        // variant v from every slot. With three in slot 0, a slot of two fails and a slot of four
        // passes. Slot 0 is already in out.slots by the time s is 1.
        if (s > 0 && slot.variants.size() < out.slots[0].variants.size())
            in.Fail(slotEntry, "has " + std::to_string(slot.variants.size()) + " variants, fewer than slot 0's " +
                                   std::to_string(out.slots[0].variants.size()));
        out.slots.push_back(std::move(slot));
    }
}

GarmentCatalogue::Garment ReadGarment(const Reader& in, const json& garment, ClothesCategory c, size_t i) {
    GarmentCatalogue::Garment out;
    // This path without a name serves only until the name has been read; later faults use the
    // fuller one.
    const std::string bare = Reader::Path("garments." + std::string(CategoryKey(c)), i);
    out.name = in.Text(garment, bare, "name");
    const std::string entry = GarmentEntry(c, i, out.name);
    out.shape = in.Text(garment, entry, "shape");
    if (!CharacterMeshes::FitsCategory(c, out.shape))
        in.Fail(entry + ".shape", "\"" + out.shape + "\" is not a " + std::string(CategoryKey(c)) + " shape");
    out.params = Params(in, garment, entry);
    // Only one of the two is filled: slots for a category with colourways, or a single colour,
    // named after the garment itself, for an accessory. Any other category keeps both at their
    // defaults.
    if (HasColourways(c))
        ReadSlots(in, garment, entry, out);
    else if (c == ClothesCategory::Accessories)
        out.colour = {out.name, in.Rgb(garment, entry)};
    return out;
}

// The minimum for accessories, 18, also guarantees that places 13 to 16 exist. The sock test in
// CheckNames only looks at garments that are there, so a shorter list would slip past it.
void CheckCounts(const Reader& in, const GarmentCatalogue& cat) {
    const std::pair<ClothesCategory, int32_t> minimums[] = {
        {ClothesCategory::Accessories, GarmentCatalogue::kMinAccessories}, {ClothesCategory::Bottom, GarmentCatalogue::kMinBottoms},
        {ClothesCategory::Outwear, 1}, {ClothesCategory::Shoes, GarmentCatalogue::kMinShoes},
        {ClothesCategory::Top, GarmentCatalogue::kMinTops}, {ClothesCategory::Hair, 1}};
    for (const auto& [c, minimum] : minimums) {
        const auto count = static_cast<int32_t>(cat.Of(c).size());
        if (count < minimum)
            in.Fail("garments." + std::string(CategoryKey(c)),
                    "has " + std::to_string(count) + " garments; the outfit rules need at least " + std::to_string(minimum));
    }
}

void CheckNames(const Reader& in, const GarmentCatalogue& cat) {
    for (ClothesCategory c : kAllClothesCategories) {
        // Starts afresh for each category, so a top and a shoe may share a name while two tops may
        // not.
        std::set<std::string> seen;
        const auto& list = cat.Of(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (!seen.insert(list[i].name).second)
                in.Fail(GarmentEntry(c, i, list[i].name), "name used twice; swaps find garments by name");
    }
    const auto& accessories = cat.Of(ClothesCategory::Accessories);
    for (size_t i = 0; i < accessories.size(); ++i) {
        const std::string& name = accessories[i].name;
        if (name.size() < GarmentCatalogue::kKindLength)
            in.Fail(GarmentEntry(ClothesCategory::Accessories, i, name),
                    "an accessory name needs at least 3 characters (its kind)");
        const bool sock = static_cast<int32_t>(i) >= GarmentCatalogue::kFirstSock && static_cast<int32_t>(i) <= GarmentCatalogue::kLastSock;
        if (sock && !name.starts_with("socks"))
            in.Fail(GarmentEntry(ClothesCategory::Accessories, i, name), "accessories 13 to 16 must be socks (named \"socks ...\")");
    }
    // The name must match exactly, but the accessory may stand at any place in the list.
    for (const char* required : {"socks 2", "socks 3"}) {
        const bool present = std::any_of(accessories.begin(), accessories.end(),
                                         [&](const GarmentCatalogue::Garment& g) { return g.name == required; });
        if (!present) in.Fail("garments.accessories", std::string("no accessory named \"") + required + "\"");
    }
}

// Valid ids run from 0 to count - 1: with nine garments, 8 passes and 9 fails. Repeated ids are
// accepted, and so is an empty list, which is why Parse tests hairSequence for that separately.
void CheckIds(const Reader& in, const std::vector<int32_t>& ids, const std::string& entry, size_t count,
              const std::string& what) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] < 0 || static_cast<size_t>(ids[i]) >= count)
            in.Fail(Reader::Path(entry, i), std::to_string(ids[i]) + " is not a " + what + " id (0 to " +
                                                std::to_string(static_cast<int64_t>(count) - 1) + ")");
}

std::vector<GarmentCatalogue::Colour> Colours(const Reader& in, const json& body, const char* key) {
    std::vector<GarmentCatalogue::Colour> out;
    const json& list = in.Array(body, "body", key);
    for (size_t i = 0; i < list.size(); ++i) out.push_back(in.Colour(list[i], Reader::Path(std::string("body.") + key, i)));
    if (out.empty()) in.Fail(std::string("body.") + key, "needs at least one material");
    return out;
}

GarmentCatalogue Parse(const Reader& in, const json& root) {
    GarmentCatalogue cat;
    cat.file = in.file();
    const json& garments = in.Field(root, "catalogue", "garments");
    for (ClothesCategory c : kAllClothesCategories) {
        const json& list = in.Array(garments, "garments", std::string(CategoryKey(c)).c_str());
        // A garment's id is its place in the file's list, so inserting or reordering entries there
        // changes what the ids in the pools and sequences refer to.
        for (size_t i = 0; i < list.size(); ++i) cat.garments[static_cast<size_t>(c)].push_back(ReadGarment(in, list[i], c, i));
    }
    CheckCounts(in, cat);
    CheckNames(in, cat);

    const json& pools = in.Field(root, "catalogue", "pools");
    for (ClothesCategory c : kPooledCategories) {
        const std::string key(CategoryKey(c));
        cat.pools[static_cast<size_t>(c)] = in.Ids(pools, "pools", key.c_str());
        CheckIds(in, cat.Pool(c), "pools." + key, cat.Of(c).size(), key);
    }
    cat.hairSequence = in.Ids(root, "catalogue", "hairSequence");
    if (cat.hairSequence.empty()) in.Fail("hairSequence", "needs at least one hair id");
    CheckIds(in, cat.hairSequence, "hairSequence", cat.Of(ClothesCategory::Hair).size(), "hair");
    // Pose codes are checked only for being whole numbers that fit 32 bits, as the catalogue has
    // no list to hold them against.
    cat.poseSequence = in.Ids(root, "catalogue", "poseSequence");
    if (cat.poseSequence.empty()) in.Fail("poseSequence", "needs at least one pose code");

    const json& body = in.Field(root, "catalogue", "body");
    // The order must match the fields of Body. The first four share one type, so swapping two
    // would still compile and mix up the materials. Braces evaluate left to right, so the first
    // fault is also reported in this order.
    cat.body = {Colours(in, body, "skins"), Colours(in, body, "lipsticks"), Colours(in, body, "eyes"),
                Colours(in, body, "hairs"), in.Colour(in.Field(body, "body", "black"), "body.black")};

    const json& underwear = in.Array(root, "catalogue", "underwear");
    if (underwear.size() != 2) in.Fail("underwear", "needs exactly two pieces: [0] lower, [1] upper");
    for (size_t i = 0; i < 2; ++i) {
        const std::string entry = Reader::Path("underwear", i);
        GarmentCatalogue::Garment& piece = cat.underwear[i];
        piece.name = in.Text(underwear[i], entry, "name");
        piece.shape = in.Text(underwear[i], entry, "shape");
        // Place 0 must have a lower shape and place 1 an upper one, so pieces listed the wrong way
        // round are refused.
        if (!CharacterMeshes::IsUnderwearShape(piece.shape, i == 0))
            in.Fail(entry + ".shape", "\"" + piece.shape + "\" is not " + (i == 0 ? "a lower" : "an upper") + " underwear shape");
        piece.colour = {piece.name, in.Rgb(underwear[i], entry)};
    }
    return cat;
}

}  // namespace

GarmentCatalogue GarmentCatalogue::Load(const std::filesystem::path& file) {
    const Reader in(file.string());
    std::ifstream stream(file);
    if (!stream) in.Fail("file", "cannot be opened");
    const hl::JsonText::Result parsed = hl::JsonText::Parse(stream);
    // Tested before ok() so that a failed read is not reported as bad JSON.
    if (parsed.unreadable) in.Fail("file", "cannot be read (" + parsed.error + ")");
    if (!parsed.ok()) in.Fail("file", "is not valid JSON (" + parsed.error + ")");
    return Parse(in, parsed.value);
}

std::filesystem::path GarmentCatalogue::DefaultPath() { return hl::ContentFolder::DataFile(kCatalogueFile); }

const GarmentCatalogue& GarmentCatalogue::Default() {
    // Loaded once, on the first call, and shared from then on. If Load throws, the static stays
    // uninitialised and the next call tries again.
    static const GarmentCatalogue catalogue = Load(DefaultPath());
    return catalogue;
}
