/*
 * Checks the values the game gets from its remote settings, and that a single handler serves them
 * across scene loads. Each getter looks up its key when called: a launch override wins over the
 * file that RemoteConfig::Load read, and a default stands in when neither gives a value. The speed
 * and the interval are also screened, so zero, negative or non-finite settings become the default
 * and overly large ones stop at a cap.
 */
#include "game/core/RemoteHandler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/CoreObjects.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using hl::test::TempDir;

using hl::content::BuildRemoteHandler;
using hl::RemoteConfig;
using hl::World;

namespace {

class RemoteHandlerTest : public hl::test::FreshProcess {
protected:
    // Opens a build scope by hand because no scene load is running here; the scene builder in the
    // next test calls BuildRemoteHandler without one. The scope closes on return, before the
    // caller uses the handler.
    RemoteHandler& Build() {
        World::BuildScope scope;
        return *BuildRemoteHandler().GetComponent<RemoteHandler>();
    }

    TempDir dir;
};

TEST_F(RemoteHandlerTest, TheFirstOneWinsAndPersistsAcrossSceneLoads) {
    World::Get().RegisterScene(1, [] { BuildRemoteHandler(); });
    RemoteHandler& first = Build();
    World::Get().LoadScene(1);
    World::Get().Step(1.0f / 60);
    World::Get().LoadScene(1);
    World::Get().Step(1.0f / 60);
    // One more frame lets the copy built by the second load remove itself before the count.
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(RemoteHandler::instance.get(), &first);
    EXPECT_EQ(World::Get().FindObjectsOfType<RemoteHandler>().size(), 1u);
}

TEST_F(RemoteHandlerTest, EveryValueHasItsDefaultWithNoRemoteValue) {
    const RemoteHandler& remote = Build();
    EXPECT_TRUE(remote.AdsEnabled());
    EXPECT_EQ(remote.GetInterstitialFreq(), 30);
    EXPECT_EQ(remote.GetFirstInterLevel(), 2);
    EXPECT_TRUE(remote.AccuracyRateModeIsActive());
    EXPECT_FLOAT_EQ(remote.GetMovementSpeed(), 2.8f);
}

TEST_F(RemoteHandlerTest, ValuesComeFromTheirKeysAndAreReadAgainOnEveryCall) {
    const RemoteHandler& remote = Build();
    // The handler was built before this file existed, so the new values show that it keeps no copy
    // from its construction.
    std::ofstream(dir.path() / RemoteConfig::kFileName)
        << R"({"ads_enabled": false, "interstitial_freq": 60, "first_inter_level": 5,
              "accuracy_rate_mode_active": false, "movement_speed": 3.5})";
    RemoteConfig::Load(dir.path());
    EXPECT_FALSE(remote.AdsEnabled());
    EXPECT_EQ(remote.GetInterstitialFreq(), 60);
    EXPECT_EQ(remote.GetFirstInterLevel(), 5);
    EXPECT_FALSE(remote.AccuracyRateModeIsActive());
    EXPECT_FLOAT_EQ(remote.GetMovementSpeed(), 3.5f);

    hl::LaunchOptions::SetRemoteOverride("movement_speed", "4");
    hl::LaunchOptions::SetRemoteOverride("first_inter_level", "0");
    EXPECT_FLOAT_EQ(remote.GetMovementSpeed(), 4.0f);
    // A first level of 0 is taken as given, whereas an interval of 0 falls back to its default in
    // the next test.
    EXPECT_EQ(remote.GetFirstInterLevel(), 0);
}

TEST_F(RemoteHandlerTest, SpeedsAndIntervalsThatCannotWorkFallBackToTheirDefaults) {
    const RemoteHandler& remote = Build();
    for (const char* bad : {"nan", "inf", "0", "-2"}) {
        SCOPED_TRACE(bad);
        hl::LaunchOptions::SetRemoteOverride("movement_speed", bad);
        hl::LaunchOptions::SetRemoteOverride("interstitial_freq", bad);
        EXPECT_FLOAT_EQ(remote.GetMovementSpeed(), 2.8f);
        EXPECT_EQ(remote.GetInterstitialFreq(), 30);
    }
}

// A remote value past its key's safe bound is held at the bound, with one warning naming the key.
TEST_F(RemoteHandlerTest, ValuesPastTheirSafeBoundAreHeldAtIt) {
    struct Case {
        const char* key;
        const char* text;
        double expected;
        bool warned;
    };
    const Case cases[] = {
        {"movement_speed", "300", 20.0, true},
        {"movement_speed", "1e30", 20.0, true},
        {"movement_speed", "20", 20.0, false},
        {"movement_speed", "7.5", 7.5, false},
        {"interstitial_freq", "2147483647", 86400, true},
        {"interstitial_freq", "86400", 86400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        hl::LaunchOptions::SetRemoteOverride(c.key, c.text);
        RemoteConfig::Load(dir.path());
        // Capturing starts after Load, so only lines logged while the handler is built and read
        // are counted.
        LogCapture log;
        const RemoteHandler& remote = Build();
        // The two getters share one result here. 20, 7.5 and 86400 are exact in float as well as
        // double, so the strict comparison below holds.
        const double got = std::string_view(c.key) == "movement_speed" ? remote.GetMovementSpeed() : remote.GetInterstitialFreq();
        EXPECT_DOUBLE_EQ(got, c.expected);
        EXPECT_EQ(log.lineCount(), c.warned ? 1 : 0) << log.text();
        if (c.warned) {
            EXPECT_NE(log.text().find(c.key), std::string::npos);
        }
        World::Get().Reset();  // the next case starts as a fresh launch
    }
}

}  // namespace
