#include "content/BootLoader.h"
#include "content/CoreObjects.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "engine/runtime/GameObject.h"

namespace hl::content {

// Scene 0: brings up the persisting objects every stage relies on (remote tuning,
// analytics start-up), then hands over to the run stage on the first frame.
void BuildBootScene() {
    BuildRemoteHandler();
    BuildAnalyticsBootstrap();
    GameObject::Create("Boot").AddComponent<BootLoader>();
}

}  // namespace hl::content
