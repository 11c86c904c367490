#include "content/CoreObjects.h"
#include "content/RunnerRig.h"
#include "content/Scenes.h"

namespace hl::content {

// Scene 1, the run stage. Creation order is wake order: the session object first,
// so every later object finds GameManager::instance when it wakes.
void BuildRunScene() {
    BuildGameManager();
    BuildRunnerRig();
}

}  // namespace hl::content
