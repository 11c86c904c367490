/*
 * Turns parsed JSON into checked C++ values, or stops with a ContentError that says where the
 * fault stands. Each typed reader fetches its value through Field, which insists on presence, then
 * checks type and range before converting. Object and Array return child entries that carry a
 * longer path, so a fault deep in a file still names its full location. An entry only points at
 * its JSON value, so the parsed document has to outlive the entries made from it.
 */
#include "content/ContentEntry.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "content/ContentError.h"
#include "engine/runtime/JsonText.h"

namespace hl::content {

nlohmann::json ContentEntry::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "file", "cannot be opened");
    JsonText::Result parsed = JsonText::Parse(in);
    // Tested before ok() so that a failed read gets its own message instead of the one about
    // invalid JSON.
    if (parsed.unreadable) throw ContentError(file.string(), "file", "cannot be read (" + parsed.error + ")");
    if (!parsed.ok()) throw ContentError(file.string(), "file", "is not valid JSON (" + parsed.error + ")");
    // A member of a local is not moved implicitly on return; without the move the whole document
    // would be copied.
    return std::move(parsed.value);
}

ContentEntry::ContentEntry(std::string file, std::string path, const nlohmann::json& value)
    : file_(std::move(file)), path_(std::move(path)), value_(&value) {
    if (!value_->is_object()) Fail("", "must be an object");
}

bool ContentEntry::Has(std::string_view key) const { return value_->contains(key); }

// Path "allLevels[2]" with field "speed" gives "allLevels[2].speed"; an empty path gives the field
// alone, and both empty give "top level".
std::string ContentEntry::Where(std::string_view field) const {
    if (path_.empty()) return std::string(field.empty() ? "top level" : field);
    return field.empty() ? path_ : path_ + "." + std::string(field);
}

void ContentEntry::Fail(std::string_view field, std::string_view reason) const {
    throw ContentError(file_, Where(field), std::string(reason));
}

const nlohmann::json& ContentEntry::Field(std::string_view key) const {
    auto it = value_->find(key);
    if (it == value_->end()) Fail(key, "is missing");
    return *it;
}

int32_t ContentEntry::Int(std::string_view key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_number_integer()) Fail(key, "must be a whole number");
    // Has to come before the signed read: 18446744073709551615 would turn into -1 there and pass
    // the range test below.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        Fail(key, "is out of range");
    const int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        Fail(key, "is out of range");
    return static_cast<int32_t>(n);
}

// Only an absent key gives nullopt; a key that is present with null or a wrong type still throws
// through Int.
std::optional<int32_t> ContentEntry::OptionalInt(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Int(key);
}

float ContentEntry::Float(std::string_view key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_number()) Fail(key, "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(key, "must be finite");
    // A value such as 1e39 is finite as a double, but converting it to float would be undefined.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(key, "is beyond the range of a float");
    return static_cast<float>(d);
}

bool ContentEntry::Bool(std::string_view key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
}

std::string ContentEntry::String(std::string_view key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_string()) Fail(key, "must be a text");
    return v.get<std::string>();
}

glm::vec3 ContentEntry::Vec3(std::string_view key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_array() || v.size() != 3) Fail(key, "must be [x, y, z]");
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        // The type test goes first because get on a text would throw the JSON library's own error,
        // without file or field.
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) ||
            std::fabs(v[i].get<double>()) > std::numeric_limits<float>::max())
            Fail(key, "must be [x, y, z] of numbers");
        out[i] = v[i].get<float>();
    }
    return out;
}

ContentEntry ContentEntry::Object(std::string_view key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_object()) Fail(key, "must be an object");
    return ContentEntry(file_, Where(key), v);
}

std::vector<ContentEntry> ContentEntry::Array(std::string_view key, size_t minCount) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_array()) Fail(key, "must be a list");
    if (v.size() < minCount) Fail(key, "must hold at least " + std::to_string(minCount) + " entries");
    std::vector<ContentEntry> out;
    out.reserve(v.size());
    const std::string base = Where(key);
    // Each element must be an object, since the constructor rejects others under their own index.
    for (size_t i = 0; i < v.size(); ++i) out.emplace_back(file_, base + "[" + std::to_string(i) + "]", v[i]);
    return out;
}

}  // namespace hl::content
