#pragma once
#include <filesystem>
#include <vector>

#include "game/run/Level.h"

namespace hl::content {

// The run stage's level definitions (content/data/levels.json):
//   {"allLevels": [LEVEL, ...], "allLevelsGeneral": [LEVEL, ...]}
// where LEVEL holds the eight fields of Level by their names. The opening list
// serves level indices 0 to 2, the general one repeats from index 3 on.
struct LevelCatalogue {
    static constexpr const char* kFileName = "levels.json";

    std::vector<Level> allLevels;
    std::vector<Level> allLevelsGeneral;

    // Reads and checks the file; throws ContentError naming the file, the entry and the fault.
    static LevelCatalogue Load(const std::filesystem::path& file);
};

}  // namespace hl::content
