#include "content/Scenes.h"

namespace hl::content {

// Scene 1, the run stage: the track, the runner and the gates are added here.
void BuildRunScene() {}

}  // namespace hl::content
