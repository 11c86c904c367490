/*
 * Exercises the static key-value store Prefs: typed reads and writes, files that survive
 * reopening, damaged files, a writer killed mid-stream, and batches that keep all of their writes
 * or none. PrefsTest starts each case on a store in memory, and cases about files then call Open
 * on a temporary directory, which takes the place of that store. Because Prefs is shared static
 * state, both fixtures close it after each case. The kill test compares a child process's reported
 * writes with what the reopened file holds, while the batch test runs one body over a table of
 * endings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/runtime/Prefs.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TempDir.h"

namespace hl {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test::DamagedCopies;
using test::ReadBytes;

// Sends log lines to a string for the life of the scope.
class CapturedLog {
public:
    // The sink writes into stream_ by reference, so this object must outlive any logging through
    // the new default logger.
    CapturedLog() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        // Level and message only, without a time, so one log call with a one-line message gives
        // exactly one predictable line.
        sink->set_pattern("%l: %v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink));
    }
    // The destructor body runs before the members go, so the old logger is back in place while
    // stream_ still exists.
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    // Splits a copy of the text gathered so far, so it can be called repeatedly while logging goes
    // on. A message containing a line break would count as several lines.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    std::ostringstream stream_;
    // Holding the pointer keeps the replaced logger alive until it is restored.
    std::shared_ptr<spdlog::logger> previous_;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::OpenInMemory(); }
    void TearDown() override { Prefs::Close(); }

    // Destroyed with the fixture, which is after TearDown has closed the store that may have a
    // file in it.
    test::TempDir dir;
};

TEST_F(PrefsTest, IntegersAndTextsByKey) {
    EXPECT_FALSE(Prefs::HasKey("Diamond"));
    EXPECT_EQ(Prefs::GetInt("Diamond"), 0);
    EXPECT_EQ(Prefs::GetInt("Diamond", 25), 25);
    // The value differs from both the plain default 0 and the fallback 25, so the read below
    // cannot pass by falling back.
    Prefs::SetInt("Diamond", -40);
    EXPECT_TRUE(Prefs::HasKey("Diamond"));
    EXPECT_EQ(Prefs::GetInt("Diamond", 25), -40);
    EXPECT_EQ(Prefs::GetString("Diamond", "none"), "none") << "an integer is not read as a text";

    Prefs::SetString("LastIncomeCheckTime", "638400000000000000");
    EXPECT_EQ(Prefs::GetString("LastIncomeCheckTime"), "638400000000000000");
    EXPECT_EQ(Prefs::GetInt("LastIncomeCheckTime", 3), 3) << "a text is not read as an integer";

    Prefs::SetString("Diamond", "now a text");
    EXPECT_EQ(Prefs::GetInt("Diamond", 1), 1) << "writing the other kind replaces the value";
    EXPECT_EQ(Prefs::GetString("Diamond"), "now a text");

    Prefs::DeleteKey("Diamond");
    EXPECT_FALSE(Prefs::HasKey("Diamond"));
    // Deleting an absent key must do nothing, and in particular must leave the other key in place.
    Prefs::DeleteKey("never there");
    EXPECT_TRUE(Prefs::HasKey("LastIncomeCheckTime"));
}

TEST_F(PrefsTest, TextsKeepQuotesZerosAndUnicode) {
    // The zero byte is appended as a counted string because a literal passed as a C string would
    // stop at it. The "end" after it is lost if any layer measures the text up to the first zero.
    const std::string tricky = std::string("it's \"quoted\"; DROP TABLE prefs; -- ✂ ") + std::string(1, '\0') + "end";
    Prefs::SetString("k'ey", tricky);
    EXPECT_EQ(Prefs::GetString("k'ey"), tricky);
    Prefs::SetString("empty", "");
    // An empty text is a stored value and not an absent one, so the fallback is not used.
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
}

TEST_F(PrefsTest, AllListsEveryKeySorted) {
    Prefs::SetInt("level", 3);
    Prefs::SetString("Money", "x");
    Prefs::SetInt("Diamond", 5);
    std::vector<std::string> keys;
    for (const auto& e : Prefs::All()) keys.push_back(e.key);
    // The order is by byte value, so capitals come before small letters: 'D', then 'M', then 'l'.
    EXPECT_THAT(keys, ElementsAre("Diamond", "Money", "level"));
    EXPECT_EQ(Prefs::All()[0].intValue, 5);
    EXPECT_FALSE(Prefs::All()[1].intValue.has_value());
    EXPECT_EQ(Prefs::All()[1].textValue, "x");
}

TEST_F(PrefsTest, SaveOnDiskKeepsValuesAcrossOpens) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_TRUE(std::filesystem::exists(dir / Prefs::kFileName));
    Prefs::SetInt("level", 4);
    Prefs::SetString("name", "Ada");
    // Closing and opening again forces the reads below to come from the file instead of from
    // anything held in memory.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
    EXPECT_TRUE(DamagedCopies(dir.path()).empty()) << "a healthy save is never moved aside";
}

TEST_F(PrefsTest, OpenCreatesMissingDirectories) {
    ASSERT_TRUE(Prefs::Open(dir / "a/b/c"));
    Prefs::SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "a/b/c/save.db"));
}

TEST_F(PrefsTest, UnusableDirectoryFallsBackToMemory) {
    // The temporary stream closes at the end of the statement, so a regular file already stands
    // where Open needs a directory.
    std::ofstream(dir / "file") << "not a directory";
    EXPECT_FALSE(Prefs::Open(dir / "file"));
    Prefs::SetInt("x", 1);
    EXPECT_EQ(Prefs::GetInt("x"), 1) << "the game still runs on a store in memory";
}

TEST_F(PrefsTest, DamagedSaveIsMovedAsideWithItsBytesAndAFreshOneStarts) {
    // The space after \x03 ends the escape; a hex digit placed there would be read as part of it.
    const std::string garbage = "this is not a database\x01\x02\x03 at all, just bytes";
    std::ofstream(dir / Prefs::kFileName, std::ios::binary) << garbage;

    CapturedLog log;
    ASSERT_TRUE(Prefs::Open(dir.path()));
    const auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), garbage) << "the damaged bytes are kept as they were";
    EXPECT_THAT(copies[0].filename().string(), ::testing::MatchesRegex(R"(save\.db\.damaged-[0-9]{8}-[0-9]{6})"));
    // Taken before the store is used further, so the single line expected here comes from the Open
    // that moved the file.
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(copies[0].string()));

    Prefs::SetInt("Diamond", 9);
    Prefs::Close();
    // The store that replaced the damaged one must itself be readable, so this second Open adds no
    // further copy.
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::GetInt("Diamond"), 9);
    EXPECT_EQ(DamagedCopies(dir.path()).size(), 1u);
}

TEST_F(PrefsTest, SecondDamagedSaveDoesNotOverwriteTheFirst) {
    std::ofstream(dir / Prefs::kFileName, std::ios::binary) << "first garbage";
    CapturedLog log;
    Prefs::Open(dir.path());
    Prefs::Close();
    // The store is closed by now, and truncating replaces the fresh file that the first Open left
    // with new damage.
    std::ofstream(dir / Prefs::kFileName, std::ios::binary | std::ios::trunc) << "second garbage";
    Prefs::Open(dir.path());
    std::vector<std::string> contents;
    for (const auto& copy : DamagedCopies(dir.path())) contents.push_back(ReadBytes(copy));
    // Both contents must be present, so a second move that reused the first copy's name would fail
    // here. The order of the copies does not matter.
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first garbage", "second garbage"));
}

// The n-th write of the stream: alternately integers and texts over 500 keys, so keys are rewritten.
std::pair<std::string, std::string> StreamWrite(int32_t n) {
    // An even count keeps the parity of n in the key number, giving 250 "int" keys and 250 "text"
    // keys. Write 501, for example, puts "value 501" under "text1", replacing "value 1" from write
    // 1.
    constexpr int kKeys = 500;
    if (n % 2 == 0) return {"int" + std::to_string(n % kKeys), std::to_string(n)};
    return {"text" + std::to_string(n % kKeys), "value " + std::to_string(n)};
}

// The child writes the stream and reports each write that returned; it runs until killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dataDir, int reportFd) {
    // The child opens the store itself after the fork, so no open store is shared between the two
    // processes.
    Prefs::Open(dataDir);
    for (int32_t n = 0;; ++n) {
        const auto [key, value] = StreamWrite(n);
        if (n % 2 == 0)
            Prefs::SetInt(key, std::stoi(value));
        else
            Prefs::SetString(key, value);
        // The number is sent only after the set call has returned, which is what lets the parent
        // treat each report as a finished write. A write this small to a pipe is not split, so the
        // parent reads whole numbers. _exit leaves without running the exit handlers copied from
        // the parent.
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(1);
    }
}

std::string StoredText(const std::string& key) {
    // The key's prefix tells which kind to read. Neither -1 nor "absent" occurs in the stream, so
    // a lost key cannot be mistaken for a stored value.
    return key.starts_with("int") ? std::to_string(Prefs::GetInt(key, -1)) : Prefs::GetString(key, "absent");
}

TEST_F(PrefsTest, KilledWriterLeavesASaveHoldingEveryReturnedWrite) {
    // The first count stays below the 500 keys, while the other two go past it, so those kills
    // come after keys have been rewritten within the round.
    constexpr int kWritesBeforeKill[] = {40, 700, 1300};
    // Kept across the rounds, so values from an earlier child must also survive until a later one
    // replaces them.
    std::map<std::string, std::string> expected;  // key -> last value whose write returned
    for (int round = 0; round < 3; ++round) {
        // Must come before the fork, or the child would inherit the parent's open store.
        Prefs::Close();
        const auto forked = test::ForkWithPipe([this](int reportFd) { WriteUntilKilled(dir.path(), reportFd); });
        const pid_t child = forked.pid;
        const int fd = forked.readFd;
        int32_t n = -1;
        int32_t last = -1;
        // Each read waits for a report, so the kill comes after at least this many finished
        // writes. The loop ends early if the child goes away.
        for (int count = 0; count < kWritesBeforeKill[round] && read(fd, &n, sizeof n) == sizeof n; ++count) {
            expected[StreamWrite(n).first] = StreamWrite(n).second;
            last = n;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Fails if the child left by itself through _exit instead of being killed.
        EXPECT_TRUE(WIFSIGNALED(status));
        // The child may have finished more writes before the signal reached it. Their reports are
        // still in the pipe and count as returned, so they are added before anything is compared.
        while (read(fd, &n, sizeof n) == sizeof n) {
            expected[StreamWrite(n).first] = StreamWrite(n).second;
            last = n;
        }
        close(fd);
        // Writes are numbered from 0, so 40 reports mean that last is at least 39.
        ASSERT_GE(last, kWritesBeforeKill[round] - 1);

        ASSERT_TRUE(Prefs::Open(dir.path())) << "round " << round;
        EXPECT_TRUE(DamagedCopies(dir.path()).empty()) << "a killed writer never damages the save";
        // The write in flight at the kill may or may not have landed; every earlier one must have.
        const auto inFlight = StreamWrite(last + 1);
        for (const auto& [key, value] : expected) {
            const std::string stored = StoredText(key);
            // Only the exact value of the unreported write is excused; any other difference on
            // that key still fails.
            if (key == inFlight.first && stored == inFlight.second) continue;
            ASSERT_EQ(stored, value) << key << " in round " << round;
        }
    }
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

// How a batch of three writes ends.
struct BatchCase {
    const char* name;
    const char* refusedKey;  // the write hook turns this key down as a full disk would; null for none
    bool throws;             // the batch throws after its writes
    // Both the result expected from Batch and the choice between new and old values after
    // reopening.
    bool committed;
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

// Seeds a file with one known value for each key the batch writes, so a write that was undone can
// be told from one that was kept.
class PrefsBatchTest : public ::testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Prefs::Open(dir.path()));
        Prefs::SetInt("Diamond", 100);
        Prefs::SetInt("StartingCoinLevel", 1);
        Prefs::SetString("stamp", "old");
    }
    void TearDown() override { Prefs::Close(); }
    test::TempDir dir;
};

TEST_P(PrefsBatchTest, KeepsAllItsWritesOrNone) {
    const BatchCase& c = GetParam();
    // Set after the seeding in SetUp, so only writes of the batch can be refused. The comparison
    // is by text, since one side is a string_view.
    if (c.refusedKey) Prefs::SetWriteHook([&c](std::string_view key) { return key != c.refusedKey; });
    CapturedLog log;
    bool committed = false;
    try {
        committed = Prefs::Batch([&] {
            Prefs::SetInt("Diamond", Prefs::GetInt("Diamond") - 25);
            // 100 - 25 gives 75, unless this very write was refused and the read still sees 100.
            // The null check must come first because a string_view cannot be built from null, and
            // the conversion makes == compare characters and not addresses.
            EXPECT_EQ(Prefs::GetInt("Diamond"), c.refusedKey && std::string_view(c.refusedKey) == "Diamond" ? 100 : 75)
                << "reads inside the batch see its writes";
            // When this write is refused, the outer batch fails too: "Diamond" goes back from 75
            // to 100.
            Prefs::Batch([] { Prefs::SetInt("StartingCoinLevel", 2); });  // joins the outer batch
            // This still runs after an earlier refusal, and the reopened store must then hold
            // "old".
            Prefs::SetString("stamp", "new");
            if (c.throws) throw std::runtime_error("cut short");
        });
    } catch (const std::runtime_error&) {
        // The exception passes through Batch to the caller, so committed keeps its initial false.
        // No other case may get here.
        EXPECT_TRUE(c.throws);
    }
    EXPECT_EQ(committed, c.committed);
    // The hook refers to this case's parameter, so it is taken out before the case ends.
    Prefs::SetWriteHook(nullptr);
    Prefs::Close();  // what is kept is on disk
    ASSERT_TRUE(Prefs::Open(dir.path()));
    if (c.committed) {
        EXPECT_EQ(Prefs::GetInt("Diamond"), 75);
        EXPECT_EQ(Prefs::GetInt("StartingCoinLevel"), 2);
        EXPECT_EQ(Prefs::GetString("stamp"), "new");
    } else {
        EXPECT_EQ(Prefs::GetInt("Diamond"), 100);
        EXPECT_EQ(Prefs::GetInt("StartingCoinLevel"), 1);
        EXPECT_EQ(Prefs::GetString("stamp"), "old");
    }
    if (c.refusedKey) {
        ASSERT_EQ(log.lines().size(), 1u) << "one line for the whole batch";
        EXPECT_THAT(log.lines()[0], HasSubstr(c.refusedKey));
    }
    Prefs::SetInt("after", 1);  // the store goes on after a batch that failed
    EXPECT_EQ(Prefs::GetInt("after"), 1);
}

// The name becomes the last part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Ends, PrefsBatchTest,
                         ::testing::Values(BatchCase{"Written", nullptr, false, true},
                                           BatchCase{"FirstWriteRefused", "Diamond", false, false},
                                           BatchCase{"NestedWriteRefused", "StartingCoinLevel", false, false},
                                           BatchCase{"LastWriteRefused", "stamp", false, false},
                                           BatchCase{"Throws", nullptr, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl
