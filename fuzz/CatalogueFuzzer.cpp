// libFuzzer target: catalogue.json (garments, colourways, pools, sequences) of any bytes.
#include "content/GarmentCatalogue.h"
#include "fuzz/ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr const char* kFile = "catalogue.json";
    return hl::fuzz::LoadContentWith(kFile, data, size, [kFile](const std::filesystem::path& dir) { GarmentCatalogue::Load(dir / kFile); });
}
