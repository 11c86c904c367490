#include "content/BootLoader.h"
#include "content/CoreObjects.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/StageHud.h"
#include "engine/runtime/GameObject.h"

namespace hl::content {

// Scene 0: brings up the persisting objects every stage relies on (remote tuning,
// analytics start-up), then hands over to the run stage on the first frame, which shows
// the cover the run stage opens under.
void BuildBootScene() {
    BuildRemoteHandler();
    BuildAnalyticsBootstrap();
    BuildBootCover();
    GameObject::Create("Boot").AddComponent<BootLoader>();
}

}  // namespace hl::content
