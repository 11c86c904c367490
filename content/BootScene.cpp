#include "content/BootLoader.h"
#include "content/Scenes.h"
#include "engine/runtime/GameObject.h"

namespace hl::content {

// Scene 0: starts the game and hands over to the run stage on the first frame.
void BuildBootScene() { GameObject::Create("Boot").AddComponent<BootLoader>(); }

}  // namespace hl::content
