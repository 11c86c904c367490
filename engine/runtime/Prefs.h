#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

// Persistent integer and text values by key (the player's progress), in SQLite
// with WAL at DATA_DIR/save.db. Every write is committed before it returns, so a
// crash loses at most the write in flight; Batch makes several writes one commit.
// Until Open is called the store lives in memory (tests, tools). Reads of an
// absent key, or of a value of the other kind (or not a 32-bit integer), give the
// caller's default.
class Prefs {
public:
    static constexpr const char* kFileName = "save.db";

    // Opens (or creates) the save in `dataDir`. Only a damaged save (SQLite finds it
    // corrupt or not a database, its integrity check fails, or its tables are not the
    // store's) is moved aside, byte for byte, to "save.db.damaged-YYYYMMDD-HHMMSS"
    // with one warning line, and a fresh one started. A save that cannot be used for a
    // passing reason (locked by another process, unreadable, disk full, a path the
    // filesystem refuses) is left untouched: one error line says so and the store
    // lives in memory for this run. Returns true when the file backs the store.
    static bool Open(const std::filesystem::path& dataDir);
    // Back to an empty in-memory store.
    static void OpenInMemory();
    // Closes the save (and drops the write hook); the next access opens a store in memory.
    static void Close();

    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Runs `writes` (any Set/Delete calls; reads inside see them) as one transaction,
    // committed before Batch returns: a crash keeps all of them or none. If any write
    // fails, none is kept, one error line says so and the result is false. A Batch
    // inside another joins it.
    static bool Batch(const std::function<void()>& writes);

    // Test seam: called before each write with its key; returning false fails that
    // write as a full disk would. An empty hook (the default, and after Close) lets every
    // write through.
    using WriteHook = std::function<bool(std::string_view key)>;
    static void SetWriteHook(WriteHook hook);

    struct Entry {
        std::string key;
        std::optional<int32_t> intValue;  // set for integer values
        std::string textValue;            // set for text values (empty for a value of neither kind)
    };
    // Every key, sorted.
    static std::vector<Entry> All();
};

}  // namespace hl
