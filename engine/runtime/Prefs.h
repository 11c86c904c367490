#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

// Persistent integer and text values by key (the player's progress), in SQLite
// with WAL at DATA_DIR/save.db. Every write is committed before it returns, so a
// crash loses at most the write in flight. Until Open is called the store lives
// in memory (tests, tools). Reads of an absent key, or of a value of the other
// kind, give the caller's default.
class Prefs {
public:
    static constexpr const char* kFileName = "save.db";

    // Opens (or creates) the save in `dataDir`. A save that cannot be opened or is
    // damaged is moved aside to "save.db.damaged-YYYYMMDD-HHMMSS", reported in one
    // log line, and a fresh one is started; the damaged file is never overwritten.
    // Returns false if no save could be made there: the store then lives in memory.
    static bool Open(const std::filesystem::path& dataDir);
    // Back to an empty in-memory store.
    static void OpenInMemory();
    static void Close();

    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    struct Entry {
        std::string key;
        std::optional<int32_t> intValue;  // set for integer values
        std::string textValue;            // set for text values
    };
    // Every key, sorted.
    static std::vector<Entry> All();
};

}  // namespace hl
