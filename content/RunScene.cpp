#include "content/Scenes.h"
#include "content/ServiceObjects.h"

namespace hl::content {

// Scene 1, the run stage: the track, the runner and the gates are added here.
void BuildRunScene() { BuildAdsManager(); }

}  // namespace hl::content
