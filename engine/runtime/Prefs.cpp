#include "engine/runtime/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/runtime/Log.h"

namespace hl {
namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, text_value TEXT) WITHOUT ROWID";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void Bind(int i, std::string_view text) { sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); }
    void Bind(int i, int32_t v) { sqlite3_bind_int(stmt, i, v); }
    bool Row() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
    int Run() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
};

Db& db() {
    static Db handle;
    return handle;
}

bool Exec(sqlite3* d, const char* sql) { return sqlite3_exec(d, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The check's statement is finished before returning: an open read would keep the journal mode from changing.
bool PassesQuickCheck(sqlite3* d) {
    Statement check(d, "PRAGMA quick_check");
    if (!check.Row()) return false;
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    return verdict != nullptr && std::string_view(verdict) == "ok";
}

// Opens a save file and proves it readable; null if it cannot be used.
Db TryOpen(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db d(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(d.get(), kBusyTimeoutMs);
    if (!PassesQuickCheck(d.get())) return nullptr;
    if (!Exec(d.get(), "PRAGMA journal_mode=WAL") || !Exec(d.get(), "PRAGMA synchronous=FULL") || !Exec(d.get(), kSchema))
        return nullptr;
    Statement probe(d.get(), "SELECT key, int_value, text_value FROM prefs LIMIT 1");
    if (probe.stmt == nullptr || probe.Run() == SQLITE_CORRUPT) return nullptr;
    return d;
}

std::string DatedSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Moves a damaged save (with its WAL side files) to a free dated name; nothing if it cannot be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    target += ".damaged-" + DatedSuffix();
    for (int n = 2; std::filesystem::exists(target); ++n) {
        target = file;
        target += ".damaged-" + DatedSuffix() + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) return std::nullopt;
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += side;
        std::filesystem::path to = target;
        to += side;
        if (std::filesystem::exists(from)) std::filesystem::rename(from, to, ec);
    }
    return target;
}

Db OpenMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    Db d(raw);
    Exec(d.get(), kSchema);
    return d;
}

sqlite3* Handle() {
    if (!db()) db() = OpenMemory();
    return db().get();
}

void Write(std::string_view key, const int32_t* intValue, const std::string_view* textValue) {
    Statement st(Handle(), "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = excluded.text_value");
    st.Bind(1, key);
    if (intValue) st.Bind(2, *intValue);
    if (textValue) st.Bind(3, *textValue);
    if (st.Run() != SQLITE_DONE) Log::Error("save: could not write \"{}\": {}", key, sqlite3_errmsg(Handle()));
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / kFileName;
    db().reset();
    Db opened = TryOpen(file);
    if (!opened && std::filesystem::exists(file)) {
        const auto aside = MoveAside(file);
        if (!aside) {
            Log::Error("save: {} could not be opened or is damaged, and cannot be moved aside; progress will not be kept this run",
                       file.string());
            db() = OpenMemory();
            return false;
        }
        Log::Warn("save: {} could not be opened or is damaged; moved it to {} and started a fresh save", file.string(), aside->string());
        opened = TryOpen(file);
    }
    if (!opened) {
        Log::Error("save: cannot create {}; progress will not be kept this run", file.string());
        db() = OpenMemory();
        return false;
    }
    db() = std::move(opened);
    return true;
}

void Prefs::OpenInMemory() { db() = OpenMemory(); }
void Prefs::Close() { db().reset(); }

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) {
    Statement st(Handle(), "SELECT int_value FROM prefs WHERE key = ?1 AND int_value IS NOT NULL");
    st.Bind(1, key);
    return st.Row() ? sqlite3_column_int(st.stmt, 0) : fallback;
}

void Prefs::SetInt(std::string_view key, int32_t value) { Write(key, &value, nullptr); }

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    Statement st(Handle(), "SELECT text_value FROM prefs WHERE key = ?1 AND text_value IS NOT NULL");
    st.Bind(1, key);
    if (!st.Row()) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st.stmt, 0)));
}

void Prefs::SetString(std::string_view key, std::string_view value) { Write(key, nullptr, &value); }

bool Prefs::HasKey(std::string_view key) {
    Statement st(Handle(), "SELECT 1 FROM prefs WHERE key = ?1");
    st.Bind(1, key);
    return st.Row();
}

void Prefs::DeleteKey(std::string_view key) {
    Statement st(Handle(), "DELETE FROM prefs WHERE key = ?1");
    st.Bind(1, key);
    st.Run();
}

void Prefs::DeleteAll() { Exec(Handle(), "DELETE FROM prefs"); }

std::vector<Prefs::Entry> Prefs::All() {
    std::vector<Entry> out;
    Statement st(Handle(), "SELECT key, int_value, text_value FROM prefs ORDER BY key");
    while (st.Row()) {
        Entry e;
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        if (sqlite3_column_type(st.stmt, 1) != SQLITE_NULL) e.intValue = sqlite3_column_int(st.stmt, 1);
        if (sqlite3_column_type(st.stmt, 2) != SQLITE_NULL)
            e.textValue = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 2));
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace hl
