#include "engine/runtime/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PrefsFile, AFreshSaveIsCreatedOnDiskAndKeptAcrossReopening) {
    TempDir dir;
    LogCapture log;
    hl::Prefs::Open(dir.path());
    hl::Prefs::SetInt("level", 4);
    hl::Prefs::SetString("LastIncomeCheckTime", "638000000000000000");
    hl::Prefs::Close();
    hl::Prefs::Open(dir.path());
    EXPECT_EQ(hl::Prefs::GetInt("level"), 4);
    EXPECT_EQ(hl::Prefs::GetString("LastIncomeCheckTime"), "638000000000000000");
    hl::Prefs::OpenInMemory();

    EXPECT_EQ(log.lineCount(), 0) << log.text();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
