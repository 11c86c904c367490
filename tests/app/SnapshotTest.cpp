/*
 * Checks the JSON picture of a run: scene, clocks, saved values and the sections that other code
 * registers. The tests set up the global world, time and prefs, then either build the object in
 * memory or write it to a file and parse it back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/AppError.h"
#include "app/Snapshot.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempDir.h"

namespace hl::app {
namespace {

class SnapshotTest : public test::FreshProcess {};

TEST_F(SnapshotTest, HoldsTheRunsStateAndEveryRegisteredSection) {
    World::Get().RegisterScene(1, [] {});
    World::Get().LoadScene(1);
    // The scale must be set before the step to affect it: 0.25 s at half speed adds 0.125 to the
    // scaled time and the full 0.25 to the unscaled one.
    Time::SetTimeScale(0.5f);
    World::Get().Step(0.25f);
    Prefs::SetInt("Diamond", 12);
    Prefs::SetString("LastIncomeCheckTime", "638400000000000000");
    SnapshotSections::RegisterForScene("runner", [] { return nlohmann::json{{"totalMoney", 30}}; });

    const nlohmann::json s = Snapshot::Build();
    EXPECT_EQ(s["scene"], 1);
    EXPECT_DOUBLE_EQ(s["time"].get<double>(), 0.125);
    EXPECT_DOUBLE_EQ(s["unscaledTime"].get<double>(), 0.25);
    EXPECT_EQ(s["frame"], 1);
    EXPECT_EQ(s["timeScale"], 0.5);
    EXPECT_EQ(s["prefs"], (nlohmann::json{{"Diamond", 12}, {"LastIncomeCheckTime", "638400000000000000"}}));
    EXPECT_EQ(s["runner"]["totalMoney"], 30);
}

TEST_F(SnapshotTest, TheAppsOwnKeysWinOverASectionOfTheSameName) {
    SnapshotSections::RegisterForScene("scene", [] { return nlohmann::json("not a build index"); });
    EXPECT_EQ(Snapshot::Build()["scene"], -1) << "no scene loaded";
}

TEST_F(SnapshotTest, WritesOneJsonObjectToTheFile) {
    test::TempDir dir;
    Snapshot::Write(dir / "s.json");
    std::ifstream in(dir / "s.json");
    // With exceptions turned off, broken JSON gives a discarded value, which then fails the
    // is_object check.
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(parsed.is_object());
    EXPECT_TRUE(parsed.contains("prefs"));
    EXPECT_THROW(Snapshot::Write(dir / "missing-dir/s.json"), RunError);
}

TEST_F(SnapshotTest, SavedTextsThatAreNotUtf8AreWrittenWithReplacementCharacters) {
    test::TempDir dir;
    // 0xff is never valid in UTF-8, and 0xc3 needs a continuation byte but is followed by "(".
    // Each bad byte becomes one replacement character and the "(" survives.
    Prefs::SetString("name", std::string("a\xff\xc3(b", 5));
    Prefs::SetString(std::string("k\xfe", 2), "v");
    Snapshot::Write(dir / "s.json");
    std::ifstream in(dir / "s.json");
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(parsed.is_object());
    EXPECT_EQ(parsed["prefs"]["name"], "a\uFFFD\uFFFD(b");
    EXPECT_EQ(parsed["prefs"]["k\uFFFD"], "v");
}

}  // namespace
}  // namespace hl::app
