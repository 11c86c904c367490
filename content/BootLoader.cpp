#include "content/BootLoader.h"

#include "content/Scenes.h"
#include "engine/runtime/World.h"

namespace hl::content {

void BootLoader::Start() { World::Get().LoadScene(kRunScene); }

}  // namespace hl::content
