/*
 * Loads the level definitions and the track, then refuses the pair if any level cannot be played
 * on that track. Both files are read first, since each of the two level lists is checked against
 * the finished layout. The first mismatch throws a ContentError that names the levels file, the
 * list and the index, even when the track is the side that is too small. The shared copy is kept
 * only after every check has passed.
 */
#include "content/RunContent.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "content/ContentError.h"
#include "engine/runtime/ContentFolder.h"

namespace hl::content {
namespace {

// Stream formatting drops trailing zeros, so 140 reads "140" in a message where std::to_string
// would give "140.000000".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void CheckFitsTrack(const std::vector<Level>& list, const char* listName, const TrackLayout& track,
                    const std::string& levelsFile) {
    const auto fail = [&](size_t i, const std::string& reason) {
        throw ContentError(levelsFile, std::string(listName) + "[" + std::to_string(i) + "]", reason);
    };
    const int64_t groups = static_cast<int64_t>(track.gateGroups.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Level& level = list[i];
        // With 8 groups and a gateCount of 6 this is 2, so a level that does not shuffle needs at
        // least 2 obstacles. A gateCount above the group count makes it negative, hence the signed
        // types.
        const int64_t hidden = groups - level.gateCount;
        if (!level.isObstacleShuffle && hidden > static_cast<int64_t>(track.obstacles.size()))
            fail(i, "hides " + std::to_string(hidden) + " gate groups but the track has only " +
                        std::to_string(track.obstacles.size()) + " obstacles");
        if (level.isObstacleShuffle && track.obstacleSlots.size() < track.obstacles.size())
            fail(i, "shuffles " + std::to_string(track.obstacles.size()) + " obstacles over only " +
                        std::to_string(track.obstacleSlots.size()) + " obstacle slots");
        const float start = level.fashionDesginerZPos;
        // Standing in a trigger she would meet it before the first tap: the run would end (or hire) at once.
        if (start + TrackLayout::kRunnerBoxDepth / 2 >= track.endZ - TrackLayout::kEndBoxDepth / 2)
            fail(i, "fashionDesginerZPos reaches the end trigger at " + Number(track.endZ));
        // Two boxes meet once their centres are no further apart than half the sum of their
        // depths: depths of 1 and 0.5 would give 0.75.
        constexpr float kGateClearance = (TrackLayout::kRunnerBoxDepth + TrackLayout::kGateModelBoxDepth) / 2;
        // The hidden groups are the lowest indices, so the designer may start where one of them
        // would stand.
        for (int64_t g = std::max<int64_t>(hidden, 0); g < groups; ++g) {
            const float gateZ = track.gateGroups[static_cast<size_t>(g)].z;
            if (std::fabs(start - gateZ) <= kGateClearance)
                fail(i, "fashionDesginerZPos stands in gate group " + std::to_string(g) + " at " + Number(gateZ));
        }
        if (start < -TrackLayout::kFloorBehind)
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
