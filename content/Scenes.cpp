#include "content/Scenes.h"

#include "content/GarmentCatalogue.h"
#include "content/RunContent.h"
#include "engine/runtime/World.h"

namespace hl::content {

void RegisterScenes() {
    // Broken content stops the game here, before the first scene, naming what is wrong.
    GarmentCatalogue::Default();
    RunContent::Get();
    World& world = World::Get();
    world.RegisterScene(kBootScene, BuildBootScene);
    world.RegisterScene(kRunScene, [] { BuildRunScene(); });
    world.RegisterScene(kDressingScene, BuildDressingScene);
}

}  // namespace hl::content
