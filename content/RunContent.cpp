/*
 * Loads the run's levels and track and refuses them if they don't fit together. Load reads both
 * files, then passes the two level lists through CheckFitsTrack, which throws at the first fault.
 * Get keeps one loaded copy for the whole program.
 */
#include "content/RunContent.h"

#include <optional>
#include <string>

#include "content/ContentError.h"
#include "engine/runtime/ContentFolder.h"

namespace hl::content {
namespace {

void CheckFitsTrack(const std::vector<Level>& list, const char* listName, const TrackLayout& track,
                    const std::string& levelsFile) {
    // Names the entry by list and index, such as "allLevels[2]", and leaves the check at once by
    // throwing.
    const auto fail = [&](size_t i, const std::string& reason) {
        throw ContentError(levelsFile, std::string(listName) + "[" + std::to_string(i) + "]", reason);
    };
    const int64_t groups = static_cast<int64_t>(track.gateGroups.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Level& level = list[i];
        // With 8 gate groups and a gateCount of 5, 3 groups are hidden and the track needs at
        // least 3 obstacles. The arithmetic is signed, so a gateCount above the number of groups
        // gives a negative value and passes this test.
        const int64_t hidden = groups - level.gateCount;
        if (!level.isObstacleShuffle && hidden > static_cast<int64_t>(track.obstacles.size()))
            fail(i, "hides " + std::to_string(hidden) + " gate groups but the track has only " +
                        std::to_string(track.obstacles.size()) + " obstacles");
        if (level.isObstacleShuffle && track.obstacleSlots.size() < track.obstacles.size())
            fail(i, "shuffles " + std::to_string(track.obstacles.size()) + " obstacles over only " +
                        std::to_string(track.obstacleSlots.size()) + " obstacle slots");
        // The position must be before endZ, as equality is refused too; exactly at the floor's
        // start is accepted.
        if (level.fashionDesginerZPos >= track.endZ) fail(i, "fashionDesginerZPos lies beyond the end trigger");
        if (level.fashionDesginerZPos < -TrackLayout::kFloorBehind)
            fail(i, "fashionDesginerZPos lies behind the floor, which starts at -" +
                        std::to_string(static_cast<int>(TrackLayout::kFloorBehind)));
    }
}

}  // namespace

RunContent RunContent::Load(const std::filesystem::path& dataDir) {
    RunContent content;
    const std::filesystem::path levelsFile = dataDir / LevelCatalogue::kFileName;
    content.levels = LevelCatalogue::Load(levelsFile);
    content.track = TrackLayout::Load(dataDir / TrackLayout::kFileName);
    // Faults in the fit are reported against the levels file, even when the track is what falls
    // short.
    CheckFitsTrack(content.levels.allLevels, "allLevels", content.track, levelsFile.string());
    CheckFitsTrack(content.levels.allLevelsGeneral, "allLevelsGeneral", content.track, levelsFile.string());
    return content;
}

std::filesystem::path RunContent::DataDir() { return ContentFolder::Get() / ContentFolder::kDataFolder; }

const RunContent& RunContent::Get() {
    static std::optional<RunContent> loaded;
    // If Load throws, the optional stays empty and the next call tries again.
    if (!loaded) loaded = Load(DataDir());
    return *loaded;
}

}  // namespace hl::content
