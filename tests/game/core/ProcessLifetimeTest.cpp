// Every piece of process state outside the scene's objects, with the lifetime it is
// reset by: a scene load clears only the Scene group, World::Reset clears them all.
// State in too short a group is lost mid-level in the game (an ad open across a scene
// load that unpauses the sound, the run's cash gone before the runway); state in no
// group leaks from one test into the next.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/GeneralAnalytics.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ReviewManager.h"
#include "engine/services/SocialAppEvents.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/ResoScaler.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TempDir.h"

namespace {

using hl::Lifetime;
using hl::World;

constexpr int kEmptyScene = 1;
// The clock row counts as fresh when the clock does not read 5, so this has to be a reading that
// the launch's own source does not give.
constexpr int64_t kFixedTicks = 5;
constexpr int kSmallScreen = 7;
constexpr float kFloorSide = 10.0f;

// One piece of state and the pair of calls that probe it. `fresh` can itself disturb what it
// reads: the generator row draws a number each time and compares it with the first one of a new
// stream. So the test calls it once after each reset; a second call would compare the second
// number with the first.
struct Row {
    const char* state;
    // The one group whose reset clears the state. The other two must leave it set, so a wrong
    // entry here fails for two groups: the one named and the one that really clears it.
    Lifetime lifetime;
    std::function<void()> set;    // moves the state away from a fresh launch's
    std::function<bool()> fresh;  // reads as at a fresh launch
};

const char* Name(Lifetime lifetime) {
    switch (lifetime) {
        case Lifetime::Launch: return "Launch";
        case Lifetime::Level: return "Level";
        case Lifetime::Scene: return "Scene";
    }
    return "?";
}

class ProcessLifetimeTest : public hl::test::FreshProcess {
protected:
    // LoadScene only asks for the load; the Step carries it out at the end of its frame. One frame
    // is enough because the scene builds no objects that would need a next frame to start.
    static void LoadEmptyScene() {
        World::Get().RegisterScene(kEmptyScene, [] {});
        World::Get().LoadScene(kEmptyScene);
        World::Get().Step(1.0f / 60.0f);
    }
    hl::test::TempDir dir;
};

// Puts each row through the three group resets and then a scene load, so too long a lifetime fails
// as well as too short a one. The run's cash, a Level row, is set to 30 each time: it must still
// be 30 after the Scene reset, 0 after the Level reset and 30 after the Launch reset, because
// Reset clears the named group alone.
TEST_F(ProcessLifetimeTest, EachStateIsClearedByItsOwnGroupAndOutlivesShorterOnes) {
    const Row rows[] = {
        {"audio paused under a full-screen ad", Lifetime::Launch, [] { hl::Audio::SetPaused(true); },
         [] { return !hl::Audio::paused(); }},
        {"the sound muted", Lifetime::Launch, [] { hl::Mixer::Get().SetMuted(true); },
         [] { return !hl::Mixer::Get().muted(); }},
        {"the window's size", Lifetime::Launch, [] { hl::Screen::SetSize(kSmallScreen, kSmallScreen); },
         [] { return hl::Screen::width() == hl::Screen::kDefaultWidth && hl::Screen::height() == hl::Screen::kDefaultHeight; }},
        {"the --render-scale", Lifetime::Launch, [] { hl::ResoScaler::SetCommandLineScale(2.0f); },
         [] { return hl::ResoScaler::commandLineScale() == 0.0f; }},
        {"the ad layer reported in", Lifetime::Launch, [] { AdsManager::Initialized = true; },
         [] { return !AdsManager::Initialized; }},
        {"the ad network started", Lifetime::Launch, [] { hl::HouseAdNetwork::Get().Start(); },
         [] { return !hl::HouseAdNetwork::Get().started(); }},
        {"the banner placed", Lifetime::Launch, [] { hl::AdMediation::Get().LoadBanner(); },
         [] { return !hl::AdMediation::Get().bannerShown(); }},
        {"review requests counted", Lifetime::Launch, [] { hl::ReviewManager().RequestReviewFlow(); },
         [] { return hl::ReviewManager::requestCount() == 0; }},
        {"the snapshot's review section", Lifetime::Launch, [] { hl::ReviewManager().RequestReviewFlow(); },
         [] { return !hl::SnapshotSections::IsRegistered("review"); }},
        {"a --remote override", Lifetime::Launch, [] { hl::LaunchOptions::SetRemoteOverride("ads_enabled", "false"); },
         [] { return !hl::LaunchOptions::RemoteOverride("ads_enabled"); }},
        {"remote values read from the file", Lifetime::Launch,
         [this] {
             // The check below reads the key with a fallback of -1, which cannot be mistaken for
             // the 9 written here: -1 means that no value is loaded.
             hl::test::WriteBytes(dir / hl::RemoteConfig::kFileName, R"({"movement_speed": 9})");
             hl::RemoteConfig::Load(dir.path());
         },
         [] { return hl::RemoteConfig::GetInt("movement_speed", -1) == -1; }},
        {"the shared generator drawn from", Lifetime::Launch, [] { hl::Random::shared().NextU32(); },
         [] { return hl::Random::shared().NextU32() == hl::RandomStream().NextU32(); }},
        {"--stats recording frames", Lifetime::Launch, [] { hl::FrameStats::Get().Enable(); },
         [] { return !hl::FrameStats::Get().enabled(); }},
        {"the local clock's source", Lifetime::Launch, [] { hl::LocalClock::SetSource([] { return kFixedTicks; }); },
         [] { return hl::LocalClock::NowTicks() != kFixedTicks; }},
        {"the finger held down", Lifetime::Launch, [] { hl::Input::FeedDown({1.0f, 1.0f}); },
         [] { return !hl::Input::GetPointer(); }},
        {"analytics events held for collection", Lifetime::Launch, [] { hl::GeneralAnalytics::Get().LogEvent("probe"); },
         [] { return hl::GeneralAnalytics::Get().heldEvents() == 0; }},
        {"the social log started", Lifetime::Launch, [] { hl::SocialAppEvents::Get().Start(); },
         [] { return !hl::SocialAppEvents::Get().IsInitialized(); }},
        {"the intro played this launch", Lifetime::Launch, [] { GameManager::SessionStarted = true; },
         [] { return !GameManager::SessionStarted; }},
        {"ads switched off remotely", Lifetime::Launch, [] { GameManager::ads_enabled = false; },
         [] { return GameManager::ads_enabled; }},
        {"the run's cash", Lifetime::Level, [] { AnotherModelManager::totalMoney = 30; },
         [] { return AnotherModelManager::totalMoney == 0; }},
        {"the scene's light", Lifetime::Scene, [] { hl::RenderSettings::ambientColor = glm::vec3(0.0f); },
         [] { return hl::RenderSettings::ambientColor == hl::RenderSettings::kAmbientColor; }},
        {"the scene's navmesh", Lifetime::Scene,
         [] {
             hl::NavMeshGeometry floor;
             floor.AddFloorQuad({0.0f, 0.0f, 0.0f}, kFloorSide, kFloorSide);
             hl::NavMesh::Bake(floor);
         },
         [] { return !hl::NavMesh::isBaked(); }},
        {"a scene's snapshot section", Lifetime::Scene,
         [] { hl::SnapshotSections::RegisterForScene("probe", [] { return nlohmann::json(1); }); },
         [] { return !hl::SnapshotSections::IsRegistered("probe"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        for (Lifetime group : {Lifetime::Scene, Lifetime::Level, Lifetime::Launch}) {
            // The group before may have cleared the row's state or left it set, so each group
            // starts over.
            Fresh();
            row.set();
            World::Get().Step(1.0f / 60.0f);  // a frame between, as in the game (the social log reports in)
            // Without this check a `set` that changes nothing would pass its own group's reset
            // without proving anything. The ASSERT ends the whole test, so later rows do not run.
            ASSERT_FALSE(row.fresh()) << "the row does not move its state";
            hl::ProcessState::Reset(group);
            EXPECT_EQ(row.fresh(), group == row.lifetime) << "reset of the " << Name(group) << " group";
        }
        // The loop ended with a Launch reset, which leaves a Level or Scene row set.
        Fresh();
        row.set();
        LoadEmptyScene();
        // A scene load clears what the Scene reset does and no more: the light is back at its
        // default, while the cash and the Launch rows stay set.
        EXPECT_EQ(row.fresh(), row.lifetime == Lifetime::Scene) << "a scene load";
        // Follows straight on from the scene load with no new `set`: Launch and Level rows are
        // still set at this point and must now clear, while Scene rows must simply stay fresh.
        World::Get().Reset();
        EXPECT_TRUE(row.fresh()) << "World::Reset";
    }
}

}  // namespace
