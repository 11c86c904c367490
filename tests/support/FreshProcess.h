#pragma once
#include <gtest/gtest.h>

#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"

namespace hl::test {

// Each case starts, and leaves, as a fresh launch: no objects, every module's process
// state reset (World::Reset runs them all), an empty save in memory and no analytics
// file. A case that needs a save on disk opens it after this SetUp.
class FreshProcess : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        World::Get().Reset();
        Prefs::OpenInMemory();
        AnalyticsLog::Close();
    }
};

}  // namespace hl::test
