#pragma once

namespace hl::content {

// Reads every content file the game needs, so a broken one stops the start with
// one ContentError naming the file, the entry and the fault.
void CheckContent();

}  // namespace hl::content
