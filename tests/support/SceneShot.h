#pragma once
#include "content/Scenes.h"
#include "engine/runtime/Prefs.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::test {

// The game's own scenes drawn offscreen, on a fresh in-memory save and default settings.
class SceneShotTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Prefs::OpenInMemory();
        LaunchOptions::Reset();
        RemoteConfig::Clear();
        content::RegisterScenes();
    }
    void TearDown() override {
        OffscreenTest::TearDown();
        LaunchOptions::Reset();
    }
};

}  // namespace hl::test
