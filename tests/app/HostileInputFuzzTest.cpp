// Seeded fuzzing of every parser of outside input: a fixed corpus of mangled
// variants of good inputs, so a failure repeats. Each must end in the value it
// spells or a one-line refusal naming the input; never a crash, a hang or a
// stray exception.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/AppError.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "content/ContentError.h"
#include "content/GarmentCatalogue.h"
#include "content/RunContent.h"
#include "engine/runtime/Prefs.h"
#include "engine/services/RemoteConfig.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Mutator.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each case starts from a fresh launch: the parsers' outputs (remote values, the save) are process state.
class HostileInputFuzzTest : public test::FreshProcess {};

using test::Lines;

// The file is rewritten and loaded again in the same process for each case, so a case also runs on
// top of whatever the earlier loads left behind.
TEST_F(HostileInputFuzzTest, RemoteConfigGivesValuesOrDefaultsWithWarningsNamingTheFile) {
    const std::string seed =
        R"({"ads_enabled": true, "interstitial_freq": 45, "first_inter_level": 2, "accuracy_rate_mode_active": false,)"
        R"( "movement_speed": 2.8, "collect_button_wait_time": 3, "dynamicbar_speed_value": 1.4, "x3_animation_speed": 1})";
    const std::vector<std::string> keys = {"ads_enabled", "interstitial_freq", "first_inter_level", "accuracy_rate_mode_active",
                                           "movement_speed", "collect_button_wait_time", "dynamicbar_speed_value",
                                           "x3_animation_speed"};
    test::TempDir dir;
    const fs::path file = dir / RemoteConfig::kFileName;
    test::Mutator mutator(1201);
    for (int n = 0; n < 1000; ++n) {
        const std::string text = mutator.Mutate(seed);
        test::WriteBytes(file, text);
        LogCapture log;
        RemoteConfig::Load(dir.path());
        // Each key goes through all five getters whatever its type in the seed, so a boolean is
        // also read as a number and a number as a boolean. The first three results are dropped
        // because a mangled value may legitimately be anything; only the positive getters promise
        // a range, and their defaults (30 and 2.8) lie inside it.
        for (const std::string& key : keys) {
            RemoteConfig::GetInt(key, 7);
            RemoteConfig::GetBool(key, true);
            RemoteConfig::GetFloat(key, 1.5f);
            EXPECT_GT(RemoteConfig::GetPositiveInt(key, 30), 0);
            const float positive = RemoteConfig::GetPositiveFloat(key, 2.8f);
            EXPECT_TRUE(std::isfinite(positive) && positive > 0.0f) << key;
        }
        const auto lines = Lines(log.text());
        // Eight keys read five ways make 40 reads, yet at most 8 lines may appear, so a bad value
        // must not be reported again by each getter.
        EXPECT_LE(lines.size(), keys.size()) << "one warning per key at most, or one for the file";
        for (const std::string& line : lines) ASSERT_THAT(line, HasSubstr(file.string())) << "case " << n;
    }
}

TEST_F(HostileInputFuzzTest, InputScriptLinesParseOrAreNamedByFileAndLine) {
    const std::string seed = "{\"t\":0.5,\"down\":[540,1500]}\n{\"t\":1.2,\"move\":[700,1490.5]}\n\n"
                             "{\"t\":1.5,\"up\":true}\n{\"t\":2,\"click\":\"PlayButton\"}\n";
    const glm::vec2 screen(1080, 1920);
    test::Mutator mutator(1202);
    for (int n = 0; n < 3000; ++n) {
        std::istringstream in(mutator.Mutate(seed));
        try {
            const app::InputScript script = app::InputScript::Parse(in, "fuzz.jsonl", screen);
            // Starting at 0 makes the first comparison reject a negative time as well. Equal times
            // pass, since lines may share a moment.
            double last = 0;
            for (const auto& line : script.lines()) {
                ASSERT_TRUE(std::isfinite(line.t) && line.t >= last) << "case " << n;
                last = line.t;
                // Both edges of the screen are allowed. The check runs for lines without
                // coordinates too, so the position they carry must also lie on the screen.
                ASSERT_TRUE(line.position.x >= 0 && line.position.x <= screen.x && line.position.y >= 0 &&
                            line.position.y <= screen.y);
            }
        } catch (const app::UsageError& e) {
            const std::string what = e.what();
            // Only UsageError is caught, so another exception type escapes and fails the test. A
            // dot in a POSIX regex can match a line end, which is why the single-line rule has its
            // own assertion below.
            ASSERT_THAT(what, ::testing::MatchesRegex("fuzz\\.jsonl:[0-9]+: .*")) << "case " << n;
            ASSERT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

TEST_F(HostileInputFuzzTest, CommandLinesParseOrGiveOneLineNamingTheArgument) {
    // Flags, subcommands and values are drawn without regard to order, so flags lose their values
    // and values turn up alone. The list includes numbers beyond the integer range, non-finite
    // numbers, an empty argument and a byte that is not UTF-8.
    const std::vector<std::string> words = {
        "--headless", "--seconds", "--frames", "--fixed-dt", "--data-dir", "--script", "--snapshot", "--clock-offset",
        "--remote", "--ads", "--log-level", "--screenshot", "--at", "--size", "--render-scale", "--autoplay", "--levels",
        "prefs", "list", "get", "set", "delete", "Diamond", "level", "fill", "skip", "warn", "0", "1", "-1", "2.5", "1e300",
        "-1e300", "nan", "inf", "1e-300", "99999999999999999999", "9223372036854775807", "540x960", "99999x99999",
        "0x0", "x", "a=b", "=", "", "-", "--", "/tmp", "\xff", "s.json", "--bogus",
    };
    test::Mutator mutator(1203);
    for (int n = 0; n < 2000; ++n) {
        std::vector<std::string> args = {"hemline"};
        const int count = mutator.Below(7);
        for (int i = 0; i < count; ++i) args.push_back(mutator.Pick(words));
        // These pointers borrow from the strings in args, so args must be complete before this
        // loop and stay unchanged until Parse returns; a push_back could move the strings and
        // leave the pointers dangling. There is no closing null pointer, so the count passed to
        // Parse is the only bound.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        app::CommandLine cli;
        std::ostringstream out, err;
        const std::optional<int> exit = cli.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
        std::string shown;
        for (size_t i = 1; i < args.size(); ++i) shown += "'" + args[i] + "' ";
        // No exit code and exit code 0 both count as accepted, and then the error stream must be
        // empty. Any other code has to be the usage code together with one error line.
        if (!exit || *exit == 0) {
            EXPECT_EQ(err.str(), "") << shown;
            continue;
        }
        ASSERT_EQ(*exit, app::kExitUsage) << shown;
        ASSERT_THAT(err.str(), StartsWith("hemline: ")) << shown;
        ASSERT_EQ(Lines(err.str()).size(), 1u) << shown << err.str();
        // The bare prefix with its line end is 10 characters, so a refusal needs at least 11,
        // meaning some text after the prefix.
        ASSERT_GT(err.str().size(), std::string("hemline: \n").size()) << shown;
    }
}

// Loads content from `dir` with one file replaced; a refusal must name a file of it.
template <class Load> void ExpectLoadedOrNamed(Load load, const std::string& what, int n) {
    try {
        load();
    } catch (const ContentError& e) {
        const std::string message = e.what();
        // A failed ASSERT here returns from this helper only, so the caller's loop carries on with
        // its next case.
        ASSERT_THAT(message, StartsWith(e.file() + ": ")) << "case " << n;
        ASSERT_THAT(e.file(), HasSubstr(what)) << message;
    }
}

TEST_F(HostileInputFuzzTest, ContentFilesLoadOrAreRefusedNamingFileAndEntry) {
    test::TempDir dir;
    const fs::path data = content::RunContent::DataDir();
    const std::string levels = test::ReadBytes(data / "levels.json");
    const std::string track = test::ReadBytes(data / "track.json");
    const std::string catalogue = test::ReadBytes(data / "catalogue.json");
    test::Mutator mutator(1204);
    for (int n = 0; n < 600; ++n) {
        // The remainder picks the file to mangle: case 0 takes levels.json, case 1 track.json,
        // case 2 catalogue.json, and so on, which gives 200 cases each.
        const int which = n % 3;
        // Both files are written in each round, so the damage of the round before is undone. Case
        // 1, for instance, restores the good levels.json that case 0 mangled, and a refusal can
        // then only be blamed on track.json.
        test::WriteBytes(dir / "levels.json", which == 0 ? mutator.Mutate(levels) : levels);
        test::WriteBytes(dir / "track.json", which == 1 ? mutator.Mutate(track) : track);
        if (which < 2) {
            ExpectLoadedOrNamed([&] { content::RunContent::Load(dir.path()); }, which == 0 ? "levels.json" : "track.json", n);
        } else {
            test::WriteBytes(dir / "catalogue.json", mutator.Mutate(catalogue));
            ExpectLoadedOrNamed([&] { GarmentCatalogue::Load(dir / "catalogue.json"); }, "catalogue.json", n);
        }
    }
}

// A model of the store: what each key holds.
struct Held {
    // At most one of the two is set, because writing one type replaces the other. With neither
    // set, it stands for a key that is absent.
    std::optional<int32_t> intValue;
    std::optional<std::string> textValue;
};

TEST_F(HostileInputFuzzTest, PrefsStoreOperationsMatchAModelThroughRefusedBatches) {
    // The explicit length of 7 keeps the null byte inside the key; built from the bare literal,
    // the string would end at "nul". The quote and the SQL text must be stored as plain keys.
    const std::vector<std::string> keys = {"level", "Diamond", "", "k'ey", "DROP TABLE prefs;", std::string("nul\0key", 7),
                                           "\xff\xfe", std::string(2000, 'k'), "LastIncomeCheckTime"};
    const std::vector<std::string> texts = {"", "0", "x", std::string("a\0b", 3), "\xc3(", std::string(5000, 'v'), "'; --"};
    const std::vector<int32_t> ints = {0, 1, -1, INT32_MAX, INT32_MIN, 638};
    std::map<std::string, Held> model;
    test::Mutator mutator(1205);
    LogCapture log;  // refused batches say so; the lines are not what this checks
    for (int n = 0; n < 3000; ++n) {
        const std::string key = mutator.Pick(keys);
        switch (mutator.Below(5)) {
            case 0: {
                const int32_t v = mutator.Pick(ints);
                Prefs::SetInt(key, v);
                model[key] = {v, std::nullopt};
                break;
            }
            case 1: {
                const std::string v = mutator.Pick(texts);
                Prefs::SetString(key, v);
                model[key] = {std::nullopt, v};
                break;
            }
            case 2:
                Prefs::DeleteKey(key);
                model.erase(key);
                break;
            case 3: {  // a batch of a few writes, one of which the disk may refuse
                // "none" is not among the keys, so the hook then refuses nothing. A key picked
                // here may also be missing from the batch, in which case the batch must still
                // succeed.
                const std::string refused = mutator.Below(2) == 0 ? mutator.Pick(keys) : std::string("none");
                // The writes go into a copy that becomes the model only if the batch is saved.
                // With level=1 and Diamond=638 written and Diamond refused, level must keep its
                // old value too. When a key occurs twice, the later write wins.
                std::map<std::string, Held> after = model;
                bool refusedSeen = false;
                std::vector<std::pair<std::string, int32_t>> writes;
                for (int i = mutator.Below(4) + 1; i > 0; --i) writes.emplace_back(mutator.Pick(keys), mutator.Pick(ints));
                for (const auto& [k, v] : writes) {
                    refusedSeen = refusedSeen || k == refused;
                    after[k] = {v, std::nullopt};
                }
                Prefs::SetWriteHook([&refused](std::string_view k) { return k != refused; });
                const bool saved = Prefs::Batch([&writes] {
                    for (const auto& [k, v] : writes) Prefs::SetInt(k, v);
                });
                // The hook refers to a local of this block, so it has to be removed before the
                // block ends; left in place, it would also refuse later single writes that the
                // model counts as done.
                Prefs::SetWriteHook(nullptr);
                ASSERT_EQ(saved, !refusedSeen) << "case " << n;
                if (saved) model = after;
                break;
            }
            default: {
                const auto it = model.find(key);
                ASSERT_EQ(Prefs::HasKey(key), it != model.end()) << "case " << n;
                // A read of the wrong type must give the caller's default: a key holding text
                // reads as 42 through GetInt, and one holding a number reads as "fallback" through
                // GetString.
                const Held held = it == model.end() ? Held{} : it->second;
                ASSERT_EQ(Prefs::GetInt(key, 42), held.intValue.value_or(42)) << "case " << n;
                ASSERT_EQ(Prefs::GetString(key, "fallback"), held.textValue.value_or("fallback")) << "case " << n;
            }
        }
    }
    // The reads above look only at keys the test knows, so the final count catches extra entries
    // left in the store.
    ASSERT_EQ(Prefs::All().size(), model.size());
}

TEST_F(HostileInputFuzzTest, MangledSaveFilesOpenOrAreKeptByteForByte) {
    test::TempDir scratch;
    const fs::path good = scratch / "good.db";
    // Rollback-journal mode leaves no write-ahead log beside the database, so the one file holds
    // the whole save. SQLite applies the page size only if it is set before the first table; small
    // pages spread the 40 rows over several, giving the mutations more structure to hit.
    std::string sql = "PRAGMA journal_mode=DELETE; PRAGMA page_size=512;"
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID;";
    for (int i = 0; i < 40; ++i) sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', " + std::to_string(i) + ", 'text');";
    ASSERT_TRUE(test::ExecOn(good, sql));
    const std::string healthy = test::ReadBytes(good);
    test::Mutator mutator(1206);
    for (int n = 0; n < 80; ++n) {
        // A new directory per case keeps the damaged copy of one case from being counted in the
        // next.
        test::TempDir dir;
        const fs::path file = dir / Prefs::kFileName;
        const std::string bytes = mutator.Mutate(healthy);
        test::WriteBytes(file, bytes);
        LogCapture log;
        const bool backed = Prefs::Open(dir.path());
        // Opening may succeed on a file whose damage lies deeper, so the entries are read and one
        // is written before the store is closed.
        for (const auto& e : Prefs::All()) Prefs::GetString(e.key);
        Prefs::SetInt("after", n);
        // The store is process-wide, so it is closed before its files are compared and before the
        // next case opens another directory.
        Prefs::Close();
        const auto copies = test::DamagedCopies(dir.path());
        ASSERT_LE(copies.size(), 1u);
        if (!copies.empty()) {
            ASSERT_TRUE(test::ReadBytes(copies[0]) == bytes) << "case " << n << ": the copy is not the original";
        }
        // When Open reports no backing file, the write of "after" must not have reached the disk
        // either.
        if (!backed) {
            ASSERT_TRUE(test::ReadBytes(file) == bytes) << "case " << n << ": a save left alone was changed";
        }
        ASSERT_LE(Lines(log.text()).size(), 1u) << log.text();
    }
}

}  // namespace
}  // namespace hl
