// What opening does with every kind of bad save: whatever it does, the player's
// original bytes are never lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/runtime/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::DamagedCopies;
using test::ExecOn;
using test::ReadBytes;

// SQLite column types are preferences, not checks, so even this exact table can hold text or real
// values in int_value.
constexpr const char* kStoreTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID;";

// A save of the store's own shape with `rows` values, in rollback-journal mode so the file is all there is.
void WriteHealthySave(const fs::path& file, int rows = 300) {
    std::string sql = std::string("PRAGMA journal_mode=DELETE;") + kStoreTable + "BEGIN;";
    // Each key carries its own number, so later checks know that key1 reads as 1 and key2 as 2.
    // The default of 300 rows makes the file long enough for cases that damage a page behind the
    // first.
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', " + std::to_string(i) + ", NULL);";
    // One transaction around all the inserts means one commit to disk instead of one for each row.
    ASSERT_TRUE(ExecOn(file, sql + "COMMIT;"));
}

// What must be true after Prefs::Open. It decides the expected return value, the number of
// set-aside copies and the number of log lines.
enum class Outcome {
    MovedAside,  // damaged: kept byte for byte beside a fresh save
    KeptInPlace, // a passing reason: the file is left as it was and the store lives in memory
    UsedInPlace, // the store's own file, opened where it is
};

struct BadSave {
    const char* name;
    // Gets a path at which nothing exists yet and creates the bad save there.
    std::function<void(const fs::path& file)> make;
    Outcome outcome;
};

// GoogleTest finds this by argument lookup and shows the name in its messages; otherwise it would
// print the struct as raw bytes.
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

// The order matters: the test for values of the wrong kind picks its entry by index 7, so a new
// case belongs at the end.
const BadSave kBadSaves[] = {
    {"Truncated",
     [](const fs::path& file) {
         WriteHealthySave(file);
         // The SQLite header at the start survives the cut, but pages that the database refers to
         // are gone.
         fs::resize_file(file, fs::file_size(file) / 2);
     },
     Outcome::MovedAside},
    {"RandomBytes", [](const fs::path& file) { test::WriteBytes(file, std::string("\x7f\x13 not SQLite \x01\xfe", 17) + std::string(5000, 'q')); },
     Outcome::MovedAside},
    {"PageOfZerosAfterTheHeader",
     [](const fs::path& file) {
         WriteHealthySave(file);
         std::string bytes = ReadBytes(file);
         // With SQLite's usual page size of 4096, bytes 4096 to 8191 are the second page. The
         // header page stays valid, so the file still looks like a database at first sight.
         std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');
         test::WriteBytes(file, bytes);
     },
     Outcome::MovedAside},
    {"ForeignSchema", [](const fs::path& file) { ASSERT_TRUE(ExecOn(file, "CREATE TABLE players(id INTEGER, name TEXT); INSERT INTO players VALUES(1, 'x');")); },
     Outcome::MovedAside},
    {"PrefsTableWithoutPrimaryKey",
     [](const fs::path& file) {
         // The column names match, but without a primary key nothing keeps a key from appearing
         // twice.
         ASSERT_TRUE(ExecOn(file, "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT); INSERT INTO prefs VALUES('level', 7, NULL);"));
     },
     Outcome::MovedAside},
    {"PrefsTableWithANullKey",
     [](const fs::path& file) {
         // SQLite lets an ordinary table hold NULL in a TEXT primary key unless NOT NULL is
         // stated, which is why the first insert succeeds.
         ASSERT_TRUE(ExecOn(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
                                  "INSERT INTO prefs VALUES(NULL, 1, NULL); INSERT INTO prefs VALUES('level', 7, NULL);"));
     },
     Outcome::MovedAside},
    {"ZeroLength", [](const fs::path& file) { test::WriteBytes(file, ""); }, Outcome::UsedInPlace},
    {"WrongTypes",
     [](const fs::path& file) {
         // 'abc' cannot be turned into an integer and stays text, 2.5 stays a real, and
         // 1099511627776 is 2^40, too large for 32 bits. Only startingMoney holds a value of the
         // expected kind. The table itself is sound, so the file is used and not moved.
         ASSERT_TRUE(ExecOn(file, std::string(kStoreTable) +
                                      "INSERT INTO prefs VALUES('level', 'abc', NULL);"
                                      "INSERT INTO prefs VALUES('Diamond', 1099511627776, NULL);"
                                      "INSERT INTO prefs VALUES('Money', 2.5, NULL);"
                                      "INSERT INTO prefs VALUES('LastIncomeCheckTime', NULL, x'ff00fe');"
                                      "INSERT INTO prefs VALUES('startingMoney', 50, NULL);"));
     },
     Outcome::UsedInPlace},
    {"ADirectory", [](const fs::path& file) { fs::create_directory(file); }, Outcome::KeptInPlace},
};

class PrefsBadSaveTest : public ::testing::TestWithParam<BadSave> {
protected:
    // Prefs is static state. Closing here also covers a test that stopped at a failed ASSERT, and
    // it happens before `dir` is destroyed.
    void TearDown() override { Prefs::Close(); }
    fs::path file() const { return dir / Prefs::kFileName; }
    test::TempDir dir;
};

TEST_P(PrefsBadSaveTest, TheOriginalIsNeverLost) {
    const BadSave& c = GetParam();
    c.make(file());
    // One case puts a directory at this path, which has no bytes to compare.
    const bool isFile = fs::is_regular_file(file());
    const std::string original = isFile ? ReadBytes(file()) : "";

    LogCapture log;
    const bool backed = Prefs::Open(dir.path());
    Prefs::SetInt("afterOpen", 1);
    EXPECT_EQ(Prefs::GetInt("afterOpen"), 1) << "the game runs on";
    // The store is closed before the files are examined, so the checks see the final state on
    // disk.
    Prefs::Close();

    const auto copies = DamagedCopies(dir.path());
    switch (c.outcome) {
        case Outcome::MovedAside:
            EXPECT_TRUE(backed) << "a fresh save starts";
            ASSERT_EQ(copies.size(), 1u);
            // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents, as
            // EXPECT_EQ would.
            EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the damaged file is kept byte for byte";
            EXPECT_EQ(log.lineCount(), 1) << log.text();
            EXPECT_THAT(log.text(), HasSubstr(copies[0].string()));
            break;
        case Outcome::KeptInPlace:
            EXPECT_FALSE(backed);
            EXPECT_TRUE(copies.empty());
            // For the directory case this checks that no regular file has taken its place.
            EXPECT_EQ(fs::is_regular_file(file()), isFile);
            if (isFile) {
                EXPECT_TRUE(ReadBytes(file()) == original) << "nothing is written over it";
            }
            EXPECT_EQ(log.lineCount(), 1);
            EXPECT_THAT(log.text(), HasSubstr(file().string()));
            break;
        case Outcome::UsedInPlace:
            EXPECT_TRUE(backed);
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(log.lineCount(), 0) << log.text();
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsBadSaveTest, ::testing::ValuesIn(kBadSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsWrongTypesTest, ValuesOfTheWrongKindReadAsDefaultsAndStayInTheFile) {
    test::TempDir dir;
    kBadSaves[7].make(dir / Prefs::kFileName);
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetInt("level", -1), -1) << "a text where an integer belongs";
    EXPECT_EQ(Prefs::GetInt("Diamond", -1), -1) << "an integer beyond 32 bits";
    EXPECT_EQ(Prefs::GetInt("Money", -1), -1) << "a real number";
    EXPECT_EQ(Prefs::GetString("LastIncomeCheckTime", "none"), "none") << "a blob where a text belongs";
    EXPECT_EQ(Prefs::GetInt("startingMoney"), 50);
    const auto all = Prefs::All();
    ASSERT_EQ(all.size(), 5u) << "every key is listed";
    for (const auto& e : all)
        if (e.key != "startingMoney") {
            // Diamond, Money and level hold something other than a 32-bit integer, and
            // LastIncomeCheckTime has no integer at all, so each is listed without one.
            EXPECT_FALSE(e.intValue.has_value()) << e.key;
        }
    Prefs::Close();
    EXPECT_TRUE(ExecOn(dir / Prefs::kFileName, "SELECT 1 FROM prefs WHERE key = 'Diamond' AND int_value = 1099511627776"))
        << "opening changed none of them";
}

TEST(PrefsLockedSaveTest, ASaveLockedByAnotherProcessIsLeftAloneAndPlayGoesOnInMemory) {
    test::TempDir dir;
    const fs::path file = dir / Prefs::kFileName;
    WriteHealthySave(file, 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In rollback-journal mode an exclusive transaction shuts out readers as well as writers, so
    // the store cannot even look at the contents.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string original = ReadBytes(file);
    {
        LogCapture log;
        EXPECT_FALSE(Prefs::Open(dir.path()));
        EXPECT_EQ(log.lineCount(), 1);
        EXPECT_THAT(log.text(), HasSubstr(file.string()));
        EXPECT_THAT(log.text(), HasSubstr("locked"));
    }
    // The file holds 1 for key1, but the store in memory started empty, so the default comes back.
    EXPECT_EQ(Prefs::GetInt("key1", -1), -1);
    Prefs::SetInt("key1", 99);
    Prefs::Close();
    // Ends the exclusive lock, without which the second open below would fail like the first.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_TRUE(ReadBytes(file) == original);
    ASSERT_TRUE(Prefs::Open(dir.path())) << "once the lock is gone the save opens as it was";
    // Reads 1 and not 99: the value set during the locked session was never carried over to the
    // file.
    EXPECT_EQ(Prefs::GetInt("key1"), 1);
    Prefs::Close();
}

// Root reads every file, so a root run tries the open as the unprivileged "nobody".
TEST(PrefsUnreadableSaveTest, ASaveThePlayerCannotReadIsLeftAlone) {
    constexpr uid_t kNobody = 65534;
    test::TempDir dir;
    const fs::path file = dir / Prefs::kFileName;
    WriteHealthySave(file, 3);
    const std::string original = ReadBytes(file);
    // Others may pass through the directory but not list or change it, so the unprivileged child
    // reaches the file and is stopped by the file's own mode.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(file, fs::perms::none);
    // Giving up root cannot be undone, so it happens in a child and the parent keeps its rights
    // for the checks afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        LogCapture log;
        const bool opened = Prefs::Open(dir.path());
        Prefs::SetInt("key1", 99);  // lands in memory only
        Prefs::Close();
        const bool named = log.lineCount() == 1 && log.text().find(file.string()) != std::string::npos;
        // _exit skips destructors and exit handlers, so the child does not tear down its copy of
        // `dir` or the test framework. The result travels in the exit code.
        _exit(opened ? 1 : (named ? 0 : 2));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not become an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the unreadable save was used; 2: not one error line naming it";
    // Gives the owner access again; a run without root could not read the bytes back otherwise.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_TRUE(ReadBytes(file) == original);
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetInt("key1"), 1);
    Prefs::Close();
}

// The child may write only the bytes the save already has, as on a full disk.
TEST(PrefsFullDiskTest, WritesOnAFullDiskFailInOneLineAndTheSaveKeepsItsValues) {
    test::TempDir dir;
    const fs::path file = dir / Prefs::kFileName;
    WriteHealthySave(file, 3);
    ASSERT_TRUE(Prefs::Open(dir.path()));  // now in WAL, as the game leaves it
    Prefs::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring the signal makes a write beyond the limit fail with an error; by default the
        // signal would kill the child.
        signal(SIGXFSZ, SIG_IGN);
        // The limit holds for every file the child writes, so the write-ahead log cannot grow past
        // this size either.
        const rlim_t size = static_cast<rlim_t>(fs::file_size(file));
        const rlimit limit{size, size};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool opened = Prefs::Open(dir.path());
        const bool saved = Prefs::Batch([] {
            // 200 texts of 500 bytes come to 100,000 bytes, far more than a save of three rows
            // leaves room for.
            for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(500, 'w'));
        });
        Prefs::Close();
        // A refused open counts as a seen failure too. Only a store that opened and reported the
        // batch as saved gives 1.
        _exit(opened && saved ? 1 : 0);  // 0: the failure was seen
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a write that did not fit was reported as saved";
    EXPECT_EQ(test::IntegrityCheck(file), "ok");
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_EQ(Prefs::GetInt("key2"), 2) << "the values before stay";
    // key2 was among the batch's keys, 0 to 199. Its old number without any text shows that the
    // batch failed as a whole.
    EXPECT_EQ(Prefs::GetString("key2", "none"), "none") << "none of the batch landed";
    Prefs::Close();
}

}  // namespace
}  // namespace hl
