#include "engine/runtime/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "engine/runtime/Log.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, text_value TEXT) WITHOUT ROWID";
// A stored integer the game can read is of the integer kind and within 32 bits; a text is of the text kind.
const std::string kReadableInt = "typeof(int_value) = 'integer' AND int_value BETWEEN -2147483648 AND 2147483647";
const std::string kReadableText = "typeof(text_value) = 'text'";
// The reads' texts made once: a read in play builds no string.
const std::string kGetIntSql = "SELECT int_value FROM prefs WHERE key = ?1 AND " + kReadableInt;
const std::string kGetTextSql = "SELECT text_value FROM prefs WHERE key = ?1 AND " + kReadableText;

// The v2 close matters: the checks below can drop the connection while their Statement is still
// alive, and SQLite then puts off the real close until that statement is finalized.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int prepared = SQLITE_OK;  // the result of preparing it
    Statement(sqlite3* db, std::string_view sql) {
        prepared = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void Bind(int i, std::string_view text) { sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); }
    void Bind(int i, int32_t v) { sqlite3_bind_int(stmt, i, v); }
    bool Row() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
    int Run() { return stmt ? sqlite3_step(stmt) : (prepared == SQLITE_OK ? SQLITE_ERROR : prepared); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
};

struct Store {
    Db db;
    int batchDepth = 0;      // > 0 while a Batch runs
    std::string batchError;  // the first write of the running batch that failed
    Prefs::WriteHook writeHook;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Store& store() {
    static Store s;
    return s;
}

int Exec(sqlite3* d, const char* sql) { return sqlite3_exec(d, sql, nullptr, nullptr, nullptr); }

// What a look at a save file found.
enum class Verdict { Usable, Damaged, Passing };

struct Opened {
    Db db;
    Verdict verdict = Verdict::Usable;
    std::string reason;  // why it is not usable
};

// Only these say the file itself is bad; everything else (busy, full, I/O, cannot open) may pass.
bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Takes over the connection so that it is closed on return. The message is copied first because
// its text belongs to the connection. With no connection, the generic text for the code is used.
Opened Failed(Db d, int rc) {
    const std::string reason = d ? sqlite3_errmsg(d.get()) : sqlite3_errstr(rc);
    return {nullptr, IsDamage(rc) ? Verdict::Damaged : Verdict::Passing, reason};
}

// Runs before anything is written, so a file it turns down is still as it was found.
// The check's statement is finished before returning: an open read would keep the journal mode from changing.
std::optional<Opened> CheckIntegrity(Db& d) {
    Statement check(d.get(), "PRAGMA quick_check");
    // A sound database gives a single row "ok"; otherwise rows describe the problems, and the
    // first one serves as the reason. No row at all means the check itself could not run.
    const int rc = check.Run();
    if (rc != SQLITE_ROW) return Failed(std::move(d), rc);
    std::string verdict = check.Text(0);
    if (verdict == "ok") return std::nullopt;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the report stays one line
    return Opened{nullptr, Verdict::Damaged, "integrity check: " + verdict};
}

// The store's own table, or none in an empty database; anything else is some other file.
std::optional<Opened> CheckTables(Db& d) {
    // Each column is recorded as name:pk:notnull, so the key column reads "key:1:1" and a plain
    // nullable one "int_value:0:0". A missing table gives no rows rather than an error.
    Statement columns(d.get(), "SELECT name, pk, \"notnull\" FROM pragma_table_info('prefs') ORDER BY cid");
    std::vector<std::string> found;
    int rc = SQLITE_ROW;
    while ((rc = columns.Run()) == SQLITE_ROW)
        found.push_back(columns.Text(0) + ":" + std::to_string(sqlite3_column_int(columns.stmt, 1)) + ":" +
                        std::to_string(sqlite3_column_int(columns.stmt, 2)));
    if (rc != SQLITE_DONE) return Failed(std::move(d), rc);
    if (found == std::vector<std::string>{"key:1:1", "int_value:0:0", "text_value:0:0"}) return std::nullopt;
    if (!found.empty())
        return Opened{nullptr, Verdict::Damaged, "its prefs table is not (key TEXT PRIMARY KEY NOT NULL, int_value, text_value)"};
    // Without a prefs table, the file passes only if its schema is empty, as in a newly created
    // database; TryOpen then adds the table.
    Statement tables(d.get(), "SELECT count(*) FROM sqlite_master");
    if (tables.Run() != SQLITE_ROW) return Failed(std::move(d), SQLITE_ERROR);
    if (sqlite3_column_int(tables.stmt, 0) != 0) return Opened{nullptr, Verdict::Damaged, "it holds no prefs table"};
    return std::nullopt;
}

// Opens a save file and proves it usable, or says why not.
Opened TryOpen(const fs::path& file) {
    sqlite3* raw = nullptr;
    // SQLite usually hands back a connection even when opening fails, so it is wrapped before rc
    // is tested: that way it gets closed and its error message can still be read.
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db d(raw);
    if (rc != SQLITE_OK) return Failed(std::move(d), rc);
    sqlite3_busy_timeout(d.get(), kBusyTimeoutMs);
    // A file turned down must not be changed by closing it either.
    sqlite3_db_config(d.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Both checks only read, and they come before the setup below because switching to WAL already
    // changes the file.
    if (auto bad = CheckIntegrity(d)) return std::move(*bad);
    if (auto bad = CheckTables(d)) return std::move(*bad);
    // In WAL mode, synchronous=FULL syncs the log at each commit, so a committed write also
    // survives a power loss. The schema statement does nothing when the table already exists.
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema})
        if (const int setupRc = Exec(d.get(), setup); setupRc != SQLITE_OK) return Failed(std::move(d), setupRc);
    // The file is accepted, so a normal close may again fold the WAL into the main database.
    sqlite3_db_config(d.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(d), Verdict::Usable, ""};
}

std::string DatedSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Uses the non-throwing form; a path that cannot be examined counts as absent.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

// Moves a damaged save (with its WAL side files) to a free dated name; nothing if it cannot be moved.
std::optional<fs::path> MoveAside(const fs::path& file) {
    fs::path target = file;
    target += ".damaged-" + DatedSuffix();
    // If the plain dated name is taken, the next tries end in -2, -3 and so on, so an earlier
    // damaged save is not overwritten.
    for (int n = 2; Exists(target); ++n) {
        target = file;
        target += ".damaged-" + DatedSuffix() + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The main file goes first: if it cannot be moved, the side files have not been touched and
    // the save is still whole.
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    // The WAL can hold commits that are not yet in the main file, so it belongs with the moved
    // save. Left behind, it would sit beside the fresh one under the name SQLite looks for.
    for (const char* side : {"-wal", "-shm"}) {
        fs::path from = file;
        from += side;
        fs::path to = target;
        to += side;
        if (Exists(from)) fs::rename(from, to, ec);
    }
    return target;
}

// Why the save cannot even be looked at in `dataDir`, if so.
std::optional<std::string> DirectoryProblem(const fs::path& dataDir, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::error_code isDirError;
    // The test is whether the directory is there now, not whether creating it reported an error.
    // The creation error is preferred in the message, as it says more.
    if (!fs::is_directory(dataDir, isDirError))
        return "cannot make the directory " + dataDir.string() + ": " + (ec ? ec : isDirError).message();
    const fs::file_status status = fs::status(file, ec);
    // A missing file is the normal first run, so an error that only says "not found" is no
    // problem.
    if (ec && status.type() != fs::file_type::not_found) return ec.message();
    if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a file";
    return std::nullopt;
}

Db OpenMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    Db d(raw);
    Exec(d.get(), kSchema);
    return d;
}

// The way reads and writes get their connection. After Close, or before Open, it makes an empty
// memory store, so callers need no null check.
sqlite3* Handle() {
    Db& db = store().db;
    if (!db) db = OpenMemory();
    return db.get();
}

// Returns false so that Open can return its result directly as "the file does not back the store".
bool InMemoryBecause(const fs::path& file, const std::string& why) {
    Log::Error("save: cannot use {}: {}; it is left as it is, and progress will not be kept this run", file.string(), why);
    store().db = OpenMemory();
    return false;
}

// A failed write inside a batch spoils the batch; outside one it is reported at once.
void Report(std::string_view key, const std::string& error) {
    Store& s = store();
    const std::string why = "\"" + std::string(key) + "\": " + error;
    if (s.batchDepth == 0)
        Log::Error("save: could not write {}", why);
    else if (s.batchError.empty())
        s.batchError = why;
}

// Whether a write may go ahead. Once a write of a batch failed SQLite may have ended the
// transaction, so the rest must not run on their own.
bool MayWrite(std::string_view key) {
    // Asks the hook only when the batch is still good. A refusal goes through Report like a real
    // failure, so inside a batch it also blocks the writes that follow.
    const Store& s = store();
    if (s.batchDepth > 0 && !s.batchError.empty()) return false;
    if (!s.writeHook || s.writeHook(key)) return true;
    Report(key, sqlite3_errstr(SQLITE_FULL));
    return false;
}

// Callers pass exactly one value pointer. The parameter left unbound is NULL, so an upsert also
// clears the other kind: SetInt on a key that held text leaves the integer and a NULL text.
void Write(std::string_view key, const int32_t* intValue, const std::string_view* textValue) {
    if (!MayWrite(key)) return;
    sqlite3* d = Handle();
    Statement st(d, "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = excluded.text_value");
    st.Bind(1, key);
    if (intValue) st.Bind(2, *intValue);
    if (textValue) st.Bind(3, *textValue);
    if (st.Run() != SQLITE_DONE) Report(key, sqlite3_errmsg(d));
}

}  // namespace

bool Prefs::Open(const fs::path& dataDir) {
    // The old connection is closed first, so a save that is being reopened is not still held by
    // this process while it is checked or renamed.
    store().db.reset();
    const fs::path file = dataDir / kFileName;
    if (auto problem = DirectoryProblem(dataDir, file)) return InMemoryBecause(file, *problem);
    Opened opened = TryOpen(file);
    if (opened.verdict == Verdict::Damaged) {
        const auto aside = MoveAside(file);
        if (!aside) return InMemoryBecause(file, "it is damaged (" + opened.reason + ") and cannot be moved aside");
        Log::Warn("save: {} is damaged ({}); moved it to {} and started a fresh save", file.string(), opened.reason,
                  aside->string());
        // Tried once more only. If the fresh file is not usable either, the next test falls back
        // to memory instead of looping.
        opened = TryOpen(file);
    }
    if (opened.verdict != Verdict::Usable) return InMemoryBecause(file, opened.reason);
    store().db = std::move(opened.db);
    return true;
}

void Prefs::OpenInMemory() { store().db = OpenMemory(); }
void Prefs::Close() {
    store().db.reset();
    store().writeHook = nullptr;
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) {
    Statement st(Handle(), kGetIntSql);
    st.Bind(1, key);
    return st.Row() ? sqlite3_column_int(st.stmt, 0) : fallback;
}

void Prefs::SetInt(std::string_view key, int32_t value) { Write(key, &value, nullptr); }

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    Statement st(Handle(), kGetTextSql);
    st.Bind(1, key);
    return st.Row() ? st.Text(0) : std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Write(key, nullptr, &value); }

// Looks only for the row, so it can be true for a key whose GetInt or GetString still gives the
// fallback.
bool Prefs::HasKey(std::string_view key) {
    Statement st(Handle(), "SELECT 1 FROM prefs WHERE key = ?1");
    st.Bind(1, key);
    return st.Row();
}

void Prefs::DeleteKey(std::string_view key) {
    if (!MayWrite(key)) return;
    sqlite3* d = Handle();
    Statement st(d, "DELETE FROM prefs WHERE key = ?1");
    st.Bind(1, key);
    // Deleting an absent key also ends in SQLITE_DONE, so it is not an error.
    if (st.Run() != SQLITE_DONE) Report(key, sqlite3_errmsg(d));
}

// The hook is asked once for the whole deletion, with "every key" in place of a key.
void Prefs::DeleteAll() {
    constexpr std::string_view kEveryKey = "every key";
    if (!MayWrite(kEveryKey)) return;
    sqlite3* d = Handle();
    if (Exec(d, "DELETE FROM prefs") != SQLITE_OK) Report(kEveryKey, sqlite3_errmsg(d));
}

void Prefs::SetWriteHook(WriteHook hook) { store().writeHook = std::move(hook); }

bool Prefs::Batch(const std::function<void()>& writes) {
    Store& s = store();
    // A nested batch runs in the outer transaction and commits nothing itself. Its result is false
    // if any write of the whole batch has failed so far, including one made before the nested
    // call.
    if (s.batchDepth > 0) {
        writes();
        return s.batchError.empty();
    }
    sqlite3* d = Handle();
    // IMMEDIATE takes the write lock now, so another process holding it makes the batch fail
    // before writes() has run at all.
    if (Exec(d, "BEGIN IMMEDIATE") != SQLITE_OK) {
        Log::Error("save: could not start a batch of writes ({}); none of them is saved", sqlite3_errmsg(d));
        return false;
    }
    s.batchDepth = 1;
    s.batchError.clear();
    try {
        writes();
    } catch (...) {
        // The depth is cleared before the exception travels on; otherwise later writes would count
        // as part of a batch that no longer exists.
        s.batchDepth = 0;
        Exec(d, "ROLLBACK");
        throw;
    }
    s.batchDepth = 0;
    if (s.batchError.empty() && Exec(d, "COMMIT") == SQLITE_OK) return true;
    // The reason is copied before ROLLBACK, which would replace SQLite's last error message.
    const std::string why = s.batchError.empty() ? sqlite3_errmsg(d) : s.batchError;
    Exec(d, "ROLLBACK");
    Log::Error("save: a batch of writes was not saved ({}); none of them is kept", why);
    return false;
}

std::vector<Prefs::Entry> Prefs::All() {
    std::vector<Entry> out;
    // An unreadable value becomes NULL in its column instead of dropping the row, so the key is
    // still listed.
    Statement st(Handle(), "SELECT key, CASE WHEN " + kReadableInt + " THEN int_value END, CASE WHEN " + kReadableText +
                               " THEN text_value END FROM prefs ORDER BY key");
    while (st.Row()) {
        Entry e;
        e.key = st.Text(0);
        if (sqlite3_column_type(st.stmt, 1) != SQLITE_NULL) e.intValue = sqlite3_column_int(st.stmt, 1);
        if (sqlite3_column_type(st.stmt, 2) != SQLITE_NULL) e.textValue = st.Text(2);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace hl
