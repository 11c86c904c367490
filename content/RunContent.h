#pragma once
#include <filesystem>

#include "content/LevelCatalogue.h"
#include "content/TrackLayout.h"

namespace hl::content {

// The run stage's content: the level definitions and the track they are laid on,
// checked against each other (a level must find the obstacles and slots it needs).
struct RunContent {
    LevelCatalogue levels;
    TrackLayout track;

    // Reads DIR/levels.json and DIR/track.json; throws ContentError naming the file, entry and fault.
    static RunContent Load(const std::filesystem::path& dataDir);
    // The game's own content (the content folder's data/), read once on first use.
    static const RunContent& Get();
    static std::filesystem::path DataDir();
};

}  // namespace hl::content
