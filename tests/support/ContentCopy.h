#pragma once
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/ContentFolder.h"
#include "tests/support/TempDir.h"

namespace hl::test {

// A copy of the shipped content folder (for `--content-dir`) whose level list is replaced.
class ContentCopy {
public:
    using Json = nlohmann::json;

    // `opening` are the three opening levels, `general` the cycle after them.
    ContentCopy(const std::vector<Json>& opening, const std::vector<Json>& general) {
        std::filesystem::copy(ContentFolder::Find(ContentFolder::Setting::OfThisProcess({})), dir_.path(),
                              std::filesystem::copy_options::recursive);
        std::ofstream(dir_ / "data/levels.json") << Json{{"allLevels", opening}, {"allLevelsGeneral", general}}.dump();
    }

    // A short level: the last two gates of the track, every model priced `price` + [0, spread).
    // The notes before the first of them pay 100.
    static Json ShortLevel(int price, int spread) {
        return {{"fashionDesginerZPos", 100}, {"isObstacleShuffle", false}, {"gateCount", 2},      {"gateMoneyMinValue", price},
                {"decreaseMoneyValueMin", 0}, {"decreaseMoneyValueMax", spread}, {"isRandom", false}, {"singleGateMaxCount", 0}};
    }

    const std::filesystem::path& path() const { return dir_.path(); }
    std::string string() const { return dir_.path().string(); }

private:
    TempDir dir_;
};

}  // namespace hl::test
