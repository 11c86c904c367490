/*
 * Reads the two level lists and refuses a level that has no gates or whose price range leaves 0 to
 * INT32_MAX. Each level is read in full before its values are checked against one another.
 */
#include "content/LevelCatalogue.h"

#include "content/ContentEntry.h"

namespace hl::content {
namespace {

Level ReadLevel(const ContentEntry& e) {
    Level level;
    level.fashionDesginerZPos = e.Float("fashionDesginerZPos");
    level.isObstacleShuffle = e.Bool("isObstacleShuffle");
    level.gateCount = e.Int("gateCount");
    level.gateMoneyMinValue = e.Int("gateMoneyMinValue");
    level.decreaseMoneyValueMin = e.Int("decreaseMoneyValueMin");
    level.decreaseMoneyValueMax = e.Int("decreaseMoneyValueMax");
    level.isRandom = e.Bool("isRandom");
    level.singleGateMaxCount = e.Int("singleGateMaxCount");

    if (level.gateCount < 1) e.Fail("gateCount", "must be at least 1");
    if (level.decreaseMoneyValueMax < level.decreaseMoneyValueMin)
        e.Fail("decreaseMoneyValueMax", "must not be below decreaseMoneyValueMin");
    // Widened to 64 bits so that the sum itself cannot overflow. A minimum value of 100 with a
    // decrease of -100 gives 0 and passes; -101 fails.
    if (int64_t{level.gateMoneyMinValue} + level.decreaseMoneyValueMin < 0)
        e.Fail("gateMoneyMinValue", "with decreaseMoneyValueMin gives prices below 0");
    // As the maximum is known not to be below the minimum, checking the two ends covers every
    // price between them.
    if (int64_t{level.gateMoneyMinValue} + level.decreaseMoneyValueMax > INT32_MAX)
        e.Fail("decreaseMoneyValueMax", "gives prices out of range");
    if (level.singleGateMaxCount < 0) e.Fail("singleGateMaxCount", "must not be below 0");
    return level;
}

std::vector<Level> ReadList(const ContentEntry& top, const char* key) {
    std::vector<Level> out;
    for (const ContentEntry& e : top.Array(key, 1)) out.push_back(ReadLevel(e));
    return out;
}

}  // namespace

LevelCatalogue LevelCatalogue::Load(const std::filesystem::path& file) {
    const nlohmann::json json = ContentEntry::ReadFile(file);
    const ContentEntry top(file.string(), "", json);
    LevelCatalogue catalogue;
    catalogue.allLevels = ReadList(top, "allLevels");
    catalogue.allLevelsGeneral = ReadList(top, "allLevelsGeneral");
    return catalogue;
}

}  // namespace hl::content
