// libFuzzer target: catalogue.json (garments, colourways, pools, sequences) of any bytes.
// A catalogue that loads also builds every garment's mesh: its shape params size the mesh.
#include "content/CharacterMeshes.h"
#include "content/GarmentCatalogue.h"
#include "fuzz/ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr const char* kFile = "catalogue.json";
    return hl::fuzz::LoadContentWith(kFile, data, size, [kFile](const std::filesystem::path& dir) {
        const GarmentCatalogue catalogue = GarmentCatalogue::Load(dir / kFile);
        for (ClothesCategory c : kAllClothesCategories)
            for (const GarmentCatalogue::Garment& garment : catalogue.Of(c)) CharacterMeshes::Garment(c, garment);
        for (const GarmentCatalogue::Garment& piece : catalogue.underwear) CharacterMeshes::Underwear(piece);
    });
}
