#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace hl::content {

// One entry of a content file, with where it stands ("allLevels[2]") so that every
// complaint names the file, the entry and the field. Readers throw ContentError.
class ContentEntry {
public:
    // Parses the whole file; throws ContentError (entry "file") if it cannot be read or is not JSON.
    static nlohmann::json ReadFile(const std::filesystem::path& file);

    ContentEntry(std::string file, std::string path, const nlohmann::json& value);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }  // "" for the file's top level
    bool Has(std::string_view key) const;

    int32_t Int(std::string_view key) const;
    std::optional<int32_t> OptionalInt(std::string_view key) const;
    float Float(std::string_view key) const;  // an integer reads as a float
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    glm::vec3 Vec3(std::string_view key) const;  // [x, y, z]
    ContentEntry Object(std::string_view key) const;
    // The entries of an array field; `minCount` is the least it must hold.
    std::vector<ContentEntry> Array(std::string_view key, size_t minCount = 0) const;

    // Throws ContentError "file: path.field: reason" (the field may be empty).
    [[noreturn]] void Fail(std::string_view field, std::string_view reason) const;

private:
    const nlohmann::json& Field(std::string_view key) const;
    std::string Where(std::string_view field) const;

    std::string file_;
    std::string path_;
    const nlohmann::json* value_;
};

}  // namespace hl::content
