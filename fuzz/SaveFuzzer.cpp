// libFuzzer target: a save.db of any bytes opens, or is moved aside or left alone; never crashes.
#include <filesystem>

#include "engine/runtime/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = hl::fuzz::Scratch() / "save";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    hl::fuzz::WriteFile(dir / hl::Prefs::kFileName, data, size);
    hl::Prefs::Open(dir);
    for (const auto& e : hl::Prefs::All()) {
        hl::Prefs::GetInt(e.key, 0);
        hl::Prefs::GetString(e.key);
    }
    hl::Prefs::SetInt("level", 1);
    hl::Prefs::Close();
    return 0;
}
