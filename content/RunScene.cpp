#include "content/CoreObjects.h"
#include "content/RunEnvironment.h"
#include "content/RunnerRig.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"

namespace hl::content {

// Scene 1, the run stage. Creation order is wake order: the session object first,
// so every later object finds GameManager::instance when it wakes.
void BuildRunScene() {
    BuildGameManager();
    BuildAdsManager();
    BuildRunnerRig();
    BuildRunEnvironment();
    BuildMainCamera();
}

}  // namespace hl::content
