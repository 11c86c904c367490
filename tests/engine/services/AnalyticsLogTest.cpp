/*
 * Checks the analytics log, which writes each event as one JSON line to a file and also keeps it
 * in memory. Open starts a run: the file is appended to, while the in-memory list begins empty.
 * Events arrive through Append directly or through MakerClient, and are read back from the file,
 * from Events() or from the "events" snapshot section. The log is static state, so each test
 * closes it at the end.
 */
#include "engine/services/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/SnapshotSections.h"
#include "engine/services/MakerClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using hl::test::TempDir;

using hl::AnalyticsBackend;
using hl::AnalyticsLog;
using Json = nlohmann::ordered_json;

namespace {

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsLog::Open(dir.path()); }
    void TearDown() override { AnalyticsLog::Close(); }

    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        // Opens the file afresh on each call while the log may still hold it open, so it sees only
        // what has already been handed to the file system. A file that cannot be opened yields no
        // lines.
        std::ifstream in(dir.path() / AnalyticsLog::kFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir;
};

TEST_F(AnalyticsLogTest, EachEventIsOneLineWithBackendEventAndParamsInOrder) {
    // The ordered JSON type keeps keys as inserted. The default type sorts them, which would put
    // currency before value and fail the exact text comparison below.
    Json params = Json::object();
    params["ad_platform"] = "ironSource";
    params["value"] = 0.25;
    params["currency"] = "USD";
    AnalyticsLog::Append(AnalyticsBackend::General, "ad_impression", params);
    AnalyticsLog::Append(AnalyticsBackend::Tracker, "abc123");
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"backend":"general","event":"ad_impression","params":{"ad_platform":"ironSource","value":0.25,"currency":"USD"}})",
                               R"({"backend":"tracker","event":"abc123","params":{}})"}));
}

TEST_F(AnalyticsLogTest, TheMakersClientWritesLevelAndCustomEventsWithTheLevel) {
    hl::MakerClient::LevelStarted(3);
    hl::MakerClient::LevelFailed(3);
    hl::MakerClient::LevelCompleted(4);
    hl::MakerClient::CustomEvent("rw_multiplier_diamond", 4);
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"backend":"maker","event":"level_started","params":{"level":3}})",
                               R"({"backend":"maker","event":"level_failed","params":{"level":3}})",
                               R"({"backend":"maker","event":"level_completed","params":{"level":4}})",
                               R"({"backend":"maker","event":"rw_multiplier_diamond","params":{"level":4}})"}));
}

TEST_F(AnalyticsLogTest, TheFileKeepsEarlierRunsWhileMemoryHoldsThisRunOnly) {
    AnalyticsLog::Append(AnalyticsBackend::Social, "Level Started");
    // Opening the same folder again stands for a second run: the file then holds both lines, the
    // memory only the later event.
    AnalyticsLog::Open(dir.path());
    AnalyticsLog::Append(AnalyticsBackend::Social, "Level Completed");
    EXPECT_EQ(FileLines().size(), 2u);
    const auto events = AnalyticsLog::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "Level Completed");
    EXPECT_EQ(events[0]["backend"], "social");
}

TEST_F(AnalyticsLogTest, TheSnapshotListsThisRunsEvents) {
    hl::MakerClient::LevelStarted(2);
    const nlohmann::json events = hl::SnapshotSections::Collect()["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["backend"], "maker");
    EXPECT_EQ(events[0]["event"], "level_started");
    EXPECT_EQ(events[0]["params"]["level"], 2);
}

TEST_F(AnalyticsLogTest, ALineAcceptedBeforeACrashIsOnDisk) {
    // The block runs in a child process, so the parent's own log never sees the event. Because
    // abort runs no destructors and flushes no streams, the line is found below only if Append had
    // already pushed it out of the process's buffers.
    EXPECT_DEATH(
        {
            hl::MakerClient::LevelStarted(1);
            std::abort();
        },
        "");
    EXPECT_EQ(FileLines(), std::vector<std::string>{R"({"backend":"maker","event":"level_started","params":{"level":1}})"});
}

TEST_F(AnalyticsLogTest, BadTextIsReplacedNotThrownOn) {
    // The byte 0xff never occurs in valid UTF-8, and the JSON library throws on such text by
    // default when writing it out.
    AnalyticsLog::Append(AnalyticsBackend::General, "name\xff");
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    // With exceptions turned off, a parse error comes back as a discarded value, which the test
    // can check for.
    EXPECT_FALSE(Json::parse(lines[0], nullptr, false).is_discarded());
    EXPECT_EQ(AnalyticsLog::Events().size(), 1u);
}

TEST_F(AnalyticsLogTest, LinesFromSeveralThreadsStayWhole) {
    constexpr int kPerThread = 200;
    auto writer = [](const char* name) {
        for (int i = 0; i < kPerThread; ++i) AnalyticsLog::Append(AnalyticsBackend::General, name, Json{{"i", i}});
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    // Read only after both threads have joined. Two writers of 200 events must give 400 lines;
    // interleaved writes would show up as a wrong count or as a line that does not parse.
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u * kPerThread);
    for (const std::string& line : lines) EXPECT_FALSE(Json::parse(line, nullptr, false).is_discarded()) << line;
    EXPECT_EQ(AnalyticsLog::Events().size(), 2u * kPerThread);
}

// Does not use the fixture, whose SetUp would open a working log first. For the same reason it has
// to call Close itself.
TEST(AnalyticsLogUnopenable, WarnsOnceNamingTheFileAndKeepsEventsInMemory) {
    TempDir dir;
    LogCapture log;
    // The parent folder does not exist, so the file cannot be opened. Two appends follow, yet just
    // one log line is expected in total.
    AnalyticsLog::Open(dir.path() / "missing" / "folder");
    AnalyticsLog::Append(AnalyticsBackend::Maker, "level_started");
    AnalyticsLog::Append(AnalyticsBackend::Maker, "level_failed");
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_NE(log.text().find("analytics.jsonl"), std::string::npos);
    EXPECT_EQ(AnalyticsLog::Events().size(), 2u);
    AnalyticsLog::Close();
}

}  // namespace
