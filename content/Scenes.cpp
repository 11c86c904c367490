/*
 * Ties each scene name to the builder that fills it, then adds the model snapshot.
 */
#include "content/Scenes.h"

#include "content/ModelSnapshot.h"
#include "engine/runtime/World.h"
#include "game/core/Vocabulary.h"

namespace hl::content {

void RegisterScenes() {
    World& world = World::Get();
    world.RegisterScene(scenes::kBoot, BuildBootScene);
    // BuildRunScene is overloaded, so the lambda picks the version without arguments.
    world.RegisterScene(scenes::kRun, [] { BuildRunScene(); });
    world.RegisterScene(scenes::kDressing, BuildDressingScene);
    world.RegisterScene(scenes::kRunway, BuildRunwayScene);
    RegisterModelSnapshot();
}

}  // namespace hl::content
