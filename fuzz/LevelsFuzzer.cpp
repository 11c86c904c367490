// libFuzzer target: levels.json of any bytes beside the game's own track.json.
#include "content/LevelCatalogue.h"
#include "fuzz/ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return hl::fuzz::LoadContentWith(hl::content::LevelCatalogue::kFileName, data, size,
                                     [](const std::filesystem::path& dir) { hl::content::RunContent::Load(dir); });
}
