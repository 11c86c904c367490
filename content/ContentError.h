#pragma once
#include <stdexcept>
#include <string>

namespace hl::content {

// Broken designers' data: the message names the file, the entry and what is wrong,
// e.g. "content/data/levels.json: allLevels[1].gateCount: must be at least 1".
// The game does not start on it.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace hl::content
