#include "content/Scenes.h"

#include "content/ModelSnapshot.h"
#include "engine/runtime/World.h"

namespace hl::content {

void RegisterScenes() {
    World& world = World::Get();
    world.RegisterScene(kBootScene, BuildBootScene);
    world.RegisterScene(kRunScene, [] { BuildRunScene(); });
    world.RegisterScene(kDressingScene, BuildDressingScene);
    world.RegisterScene(kRunwayScene, BuildRunwayScene);
    RegisterModelSnapshot();
}

}  // namespace hl::content
